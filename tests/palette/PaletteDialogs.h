#pragma once
// What the palette dialog tests share: a caller of real fill records, real palette database
// files, scripted boxes and file dialogs, and a way to work a modal dialog while it is open.
#include "common/services/Settings.h"
#include "fill/CFill.h"
#include "palette/FillPaletteCaller.h"
#include "support/PaletteFiles.h"
#include "support/QtPrint.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"

#include <functional>
#include <memory>
#include <ostream>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <vector>

// The dialogs' caller: rows 1..n, each with a mark, a fill record and a new-fill picture.
class TestCaller : public FillPaletteCaller {
public:
    struct Row {
        int mark = 0;
        std::unique_ptr<CFill> fill = std::make_unique<CFill>();
        Picture destination;
        QList<Picture> shown;  // previews handed to the row by ReadFromRecordset
    };

    explicit TestCaller(int rows)
    {
        for (int k = 1; k <= rows; ++k) {
            auto row = std::make_unique<Row>();
            row->fill->NewSet().ForeColorRGB = 1000 + k;  // a colour no palette uses
            Row* r = row.get();
            QObject::connect(r->fill.get(), &CFill::ReadFromRecordset, [r](Picture& p) { r->shown << p; });
            m_rows.push_back(std::move(row));
        }
    }

    // Marks the given rows (1-based) and counts the marks, as the caller's view refresh does.
    void mark(std::initializer_list<int> rows)
    {
        for (int k : rows)
            row(k).mark = 1;
        m_selectCount = 0;
        for (const auto& r : m_rows)
            m_selectCount += r->mark != 0;
    }

    Row& row(int k) { return *m_rows.at(size_t(k - 1)); }
    int32_t colour(int k) { return row(k).fill->NewSet().ForeColorRGB; }

    bool onTop() const override { return m_onTop; }
    void setOnTop(bool value) override
    {
        m_onTop = value;
        onTopWrites << value;
    }
    int32_t SelectCount() const override { return m_selectCount; }
    int ElementCount() const override { return int(m_rows.size()); }
    int SelectValue(int k) const override { return m_rows.at(size_t(k - 1))->mark; }
    CFill& FillObject(int k) override { return *row(k).fill; }
    Picture DestinationPicture(int k) const override { return m_rows.at(size_t(k - 1))->destination; }

    QList<bool> onTopWrites;
    // The state while the dialog was open, as the test saw it.
    bool onTopWhileOpen = true;

private:
    std::vector<std::unique_ptr<Row>> m_rows;
    int32_t m_selectCount = 0;
    bool m_onTop = true;
};

class PaletteDialogTest : public PaletteFiles {
protected:
    void SetUp() override
    {
        DeleteSetting(QStringLiteral("Database"), QStringLiteral("FileName"));
        DeleteSetting(QStringLiteral("Database"), QStringLiteral("ShowPreview"));
    }

    void TearDown() override
    {
        // No window of a dialog outlives its showing.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }

    static void useDataFile(const QString& path)
    {
        SaveSetting(QStringLiteral("Database"), QStringLiteral("FileName"), path);
    }
    static QString setting(const QString& key, const QString& absent = QStringLiteral("<absent>"))
    {
        return GetSetting(QStringLiteral("Database"), key, absent);
    }

    // Runs body on the modal dialog once it is open, then closes it if body left it open.
    static void whileShown(std::function<void(QDialog&)> body)
    {
        QTimer::singleShot(0, [body] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The open dialog is the active window, so its controls take the focus.
            dialog->activateWindow();
            QApplication::processEvents();
            EXPECT_EQ(QApplication::activeWindow(), dialog);
            body(*dialog);
            if (dialog->isVisible())
                dialog->close();
        });
    }

    template <class W> static W* control(QDialog& dialog, const char* name)
    {
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The palettes the dialog lists, in its order.
    static QStringList listed(QDialog& dialog)
    {
        QStringList names;
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstFillGroup"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Types text into the focused-to-be widget as the user does (key by key).
    static void type(QWidget* w, const QString& text)
    {
        w->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(w, &release);
        }
    }

    static void key(QWidget* w, int code)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }

    // Sets a palette's stored Count.
    static void setCount(db::Connection& c, int id, const QVariant& count)
    {
        c.Execute(QStringLiteral("UPDATE TFillGroup SET Count = ? WHERE ID = ?"), {count, id});
    }

    // A palette of the given colours (fill rows 0..n-1) with Count n; returns its ID.
    static int palette(db::Connection& c, const QString& name, QList<int> colours,
                       const QString& description = QString())
    {
        const int id = addPalette(c, name, description.isNull() ? QVariant() : QVariant(description));
        for (int i = 0; i < colours.size(); ++i)
            addFill(c, id, i, colours[i]);
        setCount(c, id, int(colours.size()));
        return id;
    }

    static int rows(db::Connection& c, const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs;
        rs.Open(sql, c, db::LockType::ReadOnly, params);
        return rs.RecordCount();
    }

    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
};
