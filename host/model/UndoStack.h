#pragma once
// The undo history of one document: every fill and line change is recorded; a custom
// record groups many changes into one step.
#include "host/model/FillData.h"

#include <functional>
#include <QString>
#include <vector>

namespace host {

struct ShapeNode;

class UndoStack {
public:
    // How an undo or redo puts a format back on a shape: the document's own setters, told
    // not to record the change.
    struct PutBack {
        std::function<void(ShapeNode&, const FillData&)> fill;
        std::function<void(ShapeNode&, const LineData&)> line;
    };
    explicit UndoStack(PutBack putBack) : m_putBack(std::move(putBack)) { }

    // Changes between begin and end form one step (nested records join the outer one); the
    // step is opened at the first change, so a record without changes leaves the history as
    // it was (its redo steps too).
    void beginRecord(const QString& name);
    void endRecord();
    // A stack that is not enabled records no change (records still nest, and stay empty).
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    void recordFill(ShapeNode& shape, const FillData& before, const FillData& after);
    void recordLine(ShapeNode& shape, const LineData& before, const LineData& after);

    bool canUndo() const { return m_index > 0; }
    bool canRedo() const { return m_index < m_steps.size(); }
    QString undoText() const;
    size_t count() const { return m_steps.size(); }
    void undo();
    void redo();
    void clear();

private:
    // Which of the shape's formats a change holds.
    enum class Format { Fill, Line };
    struct Change {
        ShapeNode* shape;
        Format format;
        FillData fillBefore, fillAfter;
        LineData lineBefore, lineAfter;
    };
    struct Step {
        QString name;
        std::vector<Change> changes;
    };
    Step& openStep(const QString& name);
    // The step a change goes to: the record's, or a step of its own outside a record.
    Step& stepFor(const QString& single);

    PutBack m_putBack;
    std::vector<Step> m_steps;
    size_t m_index = 0;  // steps below it are done
    int m_depth = 0;
    QString m_recordName;
    bool m_recordOpen = false;  // the record's step exists
    bool m_applying = false;
    bool m_enabled = true;
};

}  // namespace host
