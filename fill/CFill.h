#pragma once
// The add-in's fill record: public and creatable by any client of the add-in.
#include "common/services/Picture.h"
#include "fill/FillParameters.h"

#include <QObject>

namespace word {
class FillFormat;
}
namespace db {
class Recordset;
}

// A fill record: the original set (the fill the represented shapes have now), the new set
// (the fill chosen for them), the Change flag and a preview picture slot the class never uses.
//
// The members that move the new set to and from a palette row (FillFromRecordset,
// FillToRecordset) live with the palette database code; they reach the sets through
// NewSet()/OriginalSet(), set m_change and emit ReadFromRecordset.
class CFill : public QObject {
    Q_OBJECT
    Q_PROPERTY(Picture FillPreview READ FillPreview WRITE setFillPreview)
    Q_PROPERTY(int NewVisible READ NewVisible WRITE setNewVisible)
    Q_PROPERTY(float NewTransparency READ NewTransparency WRITE setNewTransparency)
    Q_PROPERTY(bool Change READ Change)

public:
    explicit CFill(QObject* parent = nullptr);
    ~CFill() override;

    // The preview slot (a picture is a shared reference; setting it changes nothing else).
    Picture FillPreview() const { return m_fillPreview; }
    void setFillPreview(const Picture& picture) { m_fillPreview = picture; }

    // New set := the fill columns of rs's current row; raises ReadFromRecordset with the
    // row's preview, then Change := true. Nothing happens at BOF or EOF. Failures are reported.
    void FillFromRecordset(db::Recordset& rs);
    // The fill columns of rs's current row (in edit) := the new set; the caller updates or
    // cancels the row. True when every field was assigned; false at BOF or EOF, for an unknown
    // texture (refused with a message) or after Abort. Defined in CFillRecordset.cpp.
    bool FillToRecordset(db::Recordset& rs);

    // The new set's visibility and transparency; every write sets Change, even of the
    // same value. No range checks, the host is not touched.
    int32_t NewVisible() const { return m_new.Visible; }
    void setNewVisible(int32_t newval);
    float NewTransparency() const { return m_new.Transparency; }
    void setNewTransparency(float newval);

    // Original set := the parameters of Fill, then Restore. An Abort skips the Restore.
    void SaveOriginalFormat(word::FillFormat& Fill);
    // New set := original set; Change := false.
    void Restore();
    // Original set := new set; Change := false.
    void ApplyChange();
    // The represented shapes got another fill from outside the record (an undo, a redo, another
    // command): original set := the parameters of Fill. With NewSetFollows::Yes the new set
    // becomes the original too and Change false; with No the new set stays and Change says
    // whether it differs from the original now. False (nothing changed) when Fill has the
    // original set already or the user aborted the reading.
    enum class NewSetFollows { Yes, No };
    bool FollowOriginal(word::FillFormat& Fill, NewSetFollows newSet);
    // New set := the parameters of Fill; Change := true.
    void SaveNewFormat(word::FillFormat& Fill);
    // Rebuilds Fill from the new set, in one write of the whole fill (FillFormat::Write).
    // Catches nothing: a host failure reaches the caller, with the writes before it done.
    void SetFormat(word::FillFormat& Fill) const;
    // Whether the new set was written since the last Restore or ApplyChange (any write
    // counts, even of an equal value).
    bool Change() const { return m_change; }

    // The two sets, for the palette database code and for clients that inspect a record.
    FillParameters& OriginalSet() { return m_original; }
    const FillParameters& OriginalSet() const { return m_original; }
    FillParameters& NewSet() { return m_new; }
    const FillParameters& NewSet() const { return m_new; }

signals:
    // Raised by FillFromRecordset once the row's fields are in the new set and before Change
    // is set, with the row's preview picture (empty when the row has none). Handlers run
    // synchronously and may change the picture.
    void ReadFromRecordset(Picture& preview);

private:
    enum class CopyKind { Restore, ApplyChange };
    // Captures Fill into target; false when the user aborted.
    bool Capture(word::FillFormat& Fill, FillParameters& target, const QString& message, const QString& source);
    bool CopySet(const FillParameters& from, FillParameters& to, CopyKind kind, const QString& message,
                 const QString& source);

    Picture m_fillPreview;
    bool m_change = false;
    FillParameters m_original;
    FillParameters m_new;
};
