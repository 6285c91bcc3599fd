// Documents, names, Range, selection and the lifetime of objects of closed documents.
#include "host/formats/DrawingHost.h"
#include "host/objectmodel/DocumentBuilder.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>

using namespace word;

namespace {
// Names in range order, with items numbered from 1.
QStringList names(ShapeRange& range)
{
    QStringList out;
    for (long i = 1; i <= range.Count(); ++i)
        out << range.Item(i)->Name();
    return out;
}
}  // namespace

TEST(DocumentTest, NamesAreUniqueAndRangeFindsExactlyTheNamedShapes)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    b.rect("R");
    // The rect gets "R" only when no shape already has that name. Here the name is taken, so the
    // host gives it another.
    const QString renamed = b.rect("R").name();  // taken: the host renames it
    EXPECT_NE(renamed, QStringLiteral("R"));
    b.group("G", {b.rect("M1"), b.rect("M2")});
    auto shapes = b.document()->Shapes();
    // Only top-level shapes count: R, the renamed rect and G. The group's members do not.
    EXPECT_EQ(shapes->Count(), 3);
    EXPECT_EQ(shapes->Item(3)->Name(), QStringLiteral("G"));
    EXPECT_THROW(shapes->Item(4), Error);
    // Indexes run from 1 to Count; 0 and 4 throw.
    EXPECT_THROW(shapes->Item(0), Error);

    // Range keeps the requested order, and the repeated M2 appears once. Group members are found
    // by name even though Shapes does not count them.
    auto range = shapes->Range({QStringLiteral("M2"), renamed, QStringLiteral("R"), QStringLiteral("M2")});
    EXPECT_EQ(names(*range), (QStringList{QStringLiteral("M2"), renamed, QStringLiteral("R")}));
    try {
        shapes->Range({QStringLiteral("R"), QStringLiteral("Nope")});
        FAIL();
    } catch (const Error& e) {
        // An unknown name fails the whole Range, and the error names it.
        EXPECT_TRUE(e.description().contains(QStringLiteral("Nope")));
    }
    // Names are unique across group members too, so taking M1 is refused.
    EXPECT_THROW(shapes->Item(1)->setName(QStringLiteral("M1")), Error);
    shapes->Item(1)->setName(QStringLiteral("First"));
    EXPECT_EQ(shapes->Range({QStringLiteral("First")})->Count(), 1);
    // An empty list gives an empty range, not an error.
    EXPECT_EQ(shapes->Range({})->Count(), 0);

    auto added = shapes->AddShape(shape::Rectangle, 0, 0, 60.7f, 19.0f);
    EXPECT_FALSE(added->Name().isEmpty());
    // AddShape gives the shape a generated name and keeps the width exactly.
    EXPECT_FLOAT_EQ(added->Width(), 60.7f);
    EXPECT_EQ(shapes->Count(), 4);
}

TEST(DocumentTest, HiddenDocumentStaysInTheBackgroundAndClosingReturnsToTheUsersDocument)
{
    auto app = host::HostApplication::create();
    // With no document, ActiveDocument throws, while Selection still gives an empty range.
    EXPECT_THROW(app->ActiveDocument(), Error);
    EXPECT_EQ(app->Selection()->ShapeRange()->Count(), 0);
    host::DocumentBuilder user(app);
    user.rect("U").solid(0xFF);
    user.select({QStringLiteral("U")});
    const QString userName = app->ActiveDocument()->Name();

    // Add(false) opens a document that does not become active: the user's document stays in front.
    auto scratch = app->Documents()->Add(false);
    EXPECT_EQ(app->ActiveDocument()->Name(), userName);
    EXPECT_EQ(app->Documents()->Count(), 2);
    auto sample = scratch->Shapes()->AddShape(shape::Rectangle, 0, 0, 60.7f, 19.0f);
    scratch->Activate();
    sample->Select();
    EXPECT_EQ(app->Selection()->Document()->Name(), scratch->Name());
    EXPECT_EQ(app->Selection()->ShapeRange()->Item(1)->Name(), sample->Name());

    // The fill is taken before closing, so that the test can check it too fails afterwards.
    auto sampleFill = sample->Fill();
    scratch->Close(false);
    // Closing the scratch document returns to the user's document and its earlier selection.
    EXPECT_EQ(app->ActiveDocument()->Name(), userName);
    EXPECT_EQ(app->Selection()->ShapeRange()->Item(1)->Name(), QStringLiteral("U"));
    EXPECT_EQ(app->Documents()->Count(), 1);
    // Every object of the closed document fails cleanly.
    for (const auto& call : std::vector<std::function<void()>>{[&] { sample->Name(); }, [&] { sampleFill->Visible(); },
                                                               [&] { scratch->Shapes(); }, [&] { sample->Select(); },
                                                               [&] { scratch->Close(); }}) {
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrNo::ObjectDisconnected);
        }
    }
}

TEST(DocumentTest, SelectReplacesOrExtendsAndCopyPutsAPictureOnTheClipboard)
{
    auto app = host::HostApplication::create(host::WithDrawingParts());
    host::DocumentBuilder b(app);
    b.rect("A", QRectF(0, 0, 30, 20)).solid(0x0000FF).noLine();
    b.rect("B", QRectF(40, 0, 30, 20)).solid(0x00FF00).noLine();
    auto selection = app->Selection();
    b.shape(QStringLiteral("A"))->Select();
    // Select(false) adds to the selection; Select() with no argument replaces it.
    b.shape(QStringLiteral("B"))->Select(false);
    EXPECT_EQ(selection->ShapeRange()->Count(), 2);
    b.shape(QStringLiteral("B"))->Select();
    EXPECT_EQ(names(*selection->ShapeRange()), QStringList{QStringLiteral("B")});

    QGuiApplication::clipboard()->setText(QStringLiteral("user text"));
    const QImage picture = selection->CopyAsPicture();
    ASSERT_FALSE(picture.isNull());
    // The centre pixel comes from B, the only shape selected, drawn in its own colour.
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, picture.height() / 2)), QColor(0, 255, 0));
    // CopyAsPicture returns the picture without touching the clipboard, so the user's text stays.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("user text"));
    // Copy does put the picture on the clipboard.
    selection->Copy();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());

    // Only the next Select fails; the retry goes through.
    app->faults().failCall(QStringLiteral("Select"), host::FaultMode::Once);
    EXPECT_THROW(b.shape(QStringLiteral("A"))->Select(), Error);
    b.shape(QStringLiteral("A"))->Select();
    app->faults().failCall(QStringLiteral("Documents.Add"));
    EXPECT_THROW(app->Documents()->Add(false), Error);
    app->faults().failCall(QStringLiteral("Shapes.Range"));
    EXPECT_THROW(b.document()->Shapes()->Range({QStringLiteral("A")}), Error);
}

TEST(DocumentTest, ChoosersActOnTheSelection)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    b.rect("A").solid(0);
    b.select({QStringLiteral("A")});
    auto colour = app->CommandBars()->FindControl(control::FillColor);
    ASSERT_TRUE(colour);
    // With no chooser installed, Execute does nothing and the dialog's Show returns 0.
    colour->Execute();  // nothing installed: nothing happens
    EXPECT_EQ(app->Dialogs()->Item(dialog::FormatDrawingObject)->Show(), 0);

    // A chooser gets the selection as a ShapeRange and returns whether the user confirmed.
    app->setChooser(control::FillColor, [](ShapeRange& s) {
        s.Fill()->ForeColor()->setRGB(0x0000FF);
        return true;
    });
    app->setChooser(control::FillEffects, [](ShapeRange& s) {
        s.Fill()->PresetTextured(4);
        return true;
    });
    bool confirm = false;
    app->setChooser(dialog::FormatDrawingObject, [&](ShapeRange& s) {
        s.Fill()->setTransparency(0.5f);
        // Show turns this false into 0 and true into -1, as the two calls below expect.
        return confirm;
    });
    colour->Execute();
    app->CommandBars()->FindControl(control::FillEffects)->Execute();
    EXPECT_EQ(app->Dialogs()->Item(dialog::FormatDrawingObject)->Show(), 0);
    confirm = true;
    EXPECT_EQ(app->Dialogs()->Item(dialog::FormatDrawingObject)->Show(), -1);
    auto f = b.shape(QStringLiteral("A"))->Fill();
    EXPECT_EQ(f->ForeColor()->RGB(), 0x0000FF);
    EXPECT_EQ(f->PresetTexture(), 4);
    EXPECT_FLOAT_EQ(f->Transparency(), 0.5f);
}

TEST(DocumentTest, StatusBarAndCursorKeepTheirHistory)
{
    auto app = host::HostApplication::create();
    QStringList heard;
    // The listener hears every status text, in order, and its list equals statusHistory.
    app->addStatusListener([&](const QString& t) { heard << t; });
    app->setStatusBar(QStringLiteral("1"));
    app->setStatusBar(QStringLiteral("2"));
    app->System()->setCursor(cursor::Wait);
    app->System()->setCursor(cursor::Normal);
    EXPECT_EQ(app->StatusBar(), QStringLiteral("2"));
    EXPECT_EQ(app->statusHistory(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(heard, app->statusHistory());
    // Each setCursor is recorded in order, including the return to Normal.
    EXPECT_EQ(app->cursorHistory(), (std::vector<int>{cursor::Wait, cursor::Normal}));
}

TEST(DocumentTest, CustomUndoRecordIsOneStep)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    // 1000 rects, two changes each: 2000 changes.
    b.rects(1000);
    auto undo = app->UndoRecord();
    undo->StartCustomRecord(QStringLiteral("Recolour"));
    auto shapes = b.document()->Shapes();
    for (long i = 1; i <= shapes->Count(); ++i) {
        shapes->Item(i)->Fill()->ForeColor()->setRGB(0x0000FF);
        shapes->Item(i)->Line()->setVisible(tri::False);
    }
    undo->EndCustomRecord();
    auto& stack = b.model()->undoStack();
    // Between Start and EndCustomRecord all the changes form one undo step, named after the
    // record.
    EXPECT_EQ(stack.count(), 1u);
    EXPECT_EQ(stack.undoText(), QStringLiteral("Recolour"));
    stack.undo();
    // One undo reverts everything: the last rect is back to fill 0 with its line visible, and one
    // redo reapplies it all.
    EXPECT_EQ(shapes->Item(1000)->Fill()->ForeColor()->RGB(), 0);
    EXPECT_EQ(shapes->Item(1000)->Line()->Visible(), tri::True);
    stack.redo();
    EXPECT_EQ(shapes->Item(1)->Fill()->ForeColor()->RGB(), 0x0000FF);
}

TEST(DocumentTest, CustomUndoRecordGroupsTheChangesOfADocumentThatIsNotActive)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder back(app);
    back.rects(3);
    host::DocumentBuilder front(app);
    front.rects(1);
    ASSERT_EQ(app->activeDocument(), front.model());
    front.document()->Shapes()->Item(1)->Fill()->ForeColor()->setRGB(0x00FF00);
    // front's only step is undone, so it stays in the count with redo available.
    front.model()->undoStack().undo();
    ASSERT_TRUE(front.model()->undoStack().canRedo());
    auto undo = app->UndoRecord();
    undo->StartCustomRecord(QStringLiteral("Recolour"));
    auto shapes = back.document()->Shapes();
    for (long i = 1; i <= 3; ++i)
        shapes->Item(i)->Fill()->ForeColor()->setRGB(0x0000FF);
    // The record gathers changes of whichever document they touch, not only the active one.
    undo->EndCustomRecord();
    EXPECT_EQ(back.model()->undoStack().count(), 1u);
    // Unchanged: no empty step, and its redo kept.
    EXPECT_EQ(front.model()->undoStack().count(), 1u);
    EXPECT_TRUE(front.model()->undoStack().canRedo());
}

TEST(DocumentTest, AHostWithoutUndoChangesItsDocumentsAndKeepsNoHistory)
{
    host::HostOptions options;
    options.RecordUndo = false;
    auto app = host::HostApplication::create(options);
    host::DocumentBuilder b(app);
    b.rects(3);
    auto undo = app->UndoRecord();
    undo->StartCustomRecord(QStringLiteral("Recolour"));
    auto shapes = b.document()->Shapes();
    // A Fill set on a Range applies to each shape in it, here items 1 and 3.
    shapes->Range({shapes->Item(1)->Name(), shapes->Item(3)->Name()})->Fill()->ForeColor()->setRGB(0x0000FF);
    undo->EndCustomRecord();
    shapes->Item(1)->Line()->setVisible(tri::False);
    EXPECT_EQ(shapes->Item(3)->Fill()->ForeColor()->RGB(), 0x0000FF);
    EXPECT_EQ(shapes->Item(1)->Line()->Visible(), tri::False);
    // With RecordUndo off, changes apply but no step is kept, even through a custom record.
    EXPECT_EQ(b.model()->undoStack().count(), 0u);
    EXPECT_FALSE(b.model()->undoStack().canUndo());
}

// Fill changes reach a subscriber once per name, together, when the event loop runs; the
// closing at once; nothing once the subscription is dropped.
TEST(DocumentTest, ChangeSubscriptionsGatherFillsAndTellTheClosing)
{
    auto app = host::HostApplication::create();
    host::DocumentBuilder b(app);
    b.rects(3);
    std::vector<std::pair<DocumentChange, QStringList>> heard;
    auto subscription = b.document()->OnChange([&](DocumentChange change, const QStringList& names) {
        QStringList sorted = names;
        sorted.sort();
        heard.emplace_back(change, sorted);
    });
    auto shapes = b.document()->Shapes();
    shapes->Item(1)->Fill()->ForeColor()->setRGB(0x0000FF);
    shapes->Item(3)->Fill()->ForeColor()->setRGB(0x0000FF);
    shapes->Item(1)->Fill()->setTransparency(0.5f);
    // The changes are held until the event loop runs.
    EXPECT_TRUE(heard.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, DocumentChange::Fills);
    // The three changes touch S1 twice and S3 once. They arrive as one Fills notice with each name
    // once; the handler sorts them.
    EXPECT_EQ(heard[0].second, (QStringList{QStringLiteral("S1"), QStringLiteral("S3")}));

    // Undo is also a change: S1 is reported alone.
    b.model()->undoStack().undo();  // the transparency
    QCoreApplication::processEvents();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].second, QStringList{QStringLiteral("S1")});

    // Another view of the same document is the same document.
    EXPECT_TRUE(b.document()->IsSame(*app->ActiveDocument()));
    host::DocumentBuilder other(app);
    EXPECT_FALSE(b.document()->IsSame(*other.document()));

    shapes->Item(2)->Fill()->ForeColor()->setRGB(0x00FF00);
    b.document()->Close(false);
    QCoreApplication::processEvents();
    // Close sends Closing at once and drops the fill change of S2 that was still waiting.
    ASSERT_EQ(heard.size(), 3u) << "the pending change of a closing document is dropped";
    EXPECT_EQ(heard[2].first, DocumentChange::Closing);

    auto second = other.document()->OnChange(
        [&](DocumentChange change, const QStringList& names) { heard.emplace_back(change, names); });
    other.rect(QStringLiteral("X"));
    other.document()->Shapes()->Item(1)->Fill()->ForeColor()->setRGB(1);
    // The subscription is dropped before the event loop runs, so neither its pending change nor
    // the later closing reaches it.
    second.reset();
    QCoreApplication::processEvents();
    other.document()->Close(false);
    EXPECT_EQ(heard.size(), 3u);
}

// A document sends its change signals to whoever connects, however it connects, from then
// on: the changes made while nobody listened are not sent.
TEST(DocumentTest, ChangeSignalsReachListenersConnectedLater)
{
    // The model is built directly, with no host, and the tests connect to its signals.
    host::DocumentModel doc(QStringLiteral("d"), true);
    host::ShapeNode* a = doc.insert(std::make_unique<host::ShapeNode>());
    host::FillData red;
    red.foreColor = 0x0000FF;
    host::LineData thick;
    thick.weight = 3;
    doc.setFill(*a, red);
    // Changes made before anyone connects are never delivered.
    doc.setLine(*a, thick);

    std::vector<std::pair<char, host::ShapeNode*>> heard;
    QObject::connect(&doc, &host::DocumentModel::fillChanged, [&](host::ShapeNode* s) { heard.emplace_back('f', s); });
    doc.setFill(*a, host::FillData{});
    // No listener for lines yet, so this change is lost.
    doc.setLine(*a, host::LineData{});  // nobody listens to lines yet
    // The old-style connect forwards lineChanged to revealRequested. Heard as 'l', it shows the
    // signal reaches a listener connected either way.
    QObject::connect(&doc, SIGNAL(lineChanged(host::ShapeNode*)), &doc, SIGNAL(revealRequested()));
    QObject::connect(&doc, &host::DocumentModel::revealRequested, [&] { heard.emplace_back('l', nullptr); });
    doc.setLine(*a, thick);
    // Record::No still emits fillChanged; the expected list ends with a second 'f'.
    doc.setFill(*a, red, host::DocumentModel::Record::No);
    const std::vector<std::pair<char, host::ShapeNode*>> expected{{'f', a}, {'l', nullptr}, {'f', a}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(a->fill.foreColor, 0x0000FF);
    EXPECT_EQ(a->line.weight, 3.0f);
}

TEST(DocumentTest, BulkInsertNamesAsInsertDoesAndNotifiesOnce)
{
    host::DocumentModel one(QStringLiteral("one"), true), bulk(QStringLiteral("bulk"), true);
    // A node with children is made a group. Without them it keeps the default type and geometry.
    auto make = [](const QString& name, QRectF bounds, std::vector<std::unique_ptr<host::ShapeNode>> children = {}) {
        auto n = std::make_unique<host::ShapeNode>();
        n->name = name;
        n->setBounds(bounds);
        if (!children.empty()) {
            n->type = shape::Group;
            n->geometry = host::Geometry::Group;
        }
        n->children = std::move(children);
        return n;
    };
    // Each call builds new trees, since inserting moves the nodes out.
    auto trees = [&] {
        std::vector<std::unique_ptr<host::ShapeNode>> members, top;
        members.push_back(make(QStringLiteral("a"), QRectF(0, 0, 10, 10)));
        members.push_back(make(QString(), QRectF(20, 20, 10, 10)));
        members.push_back(make(QStringLiteral("a"), QRectF(5, 5, 1, 1)));  // taken: renamed
        // The group has no name, so the model gives it one. That name must be the same for both
        // ways of inserting.
        top.push_back(make(QString(), QRectF(), std::move(members)));
        top.push_back(make(QStringLiteral("b"), QRectF(1, 2, 3, 4)));
        return top;
    };
    // The same trees one shape at a time.
    for (auto& t : trees()) {
        std::vector<std::unique_ptr<host::ShapeNode>> children = std::move(t->children);
        host::ShapeNode* parent = one.insert(std::move(t));
        for (auto& c : children)
            one.insert(std::move(c), parent);
    }
    int inserted = 0, structure = 0;
    QObject::connect(&bulk, &host::DocumentModel::shapeInserted, [&] { ++inserted; });
    QObject::connect(&bulk, &host::DocumentModel::structureChanged, [&] { ++structure; });
    bulk.insertAll(trees());
    EXPECT_EQ(inserted, 0);
    // insertAll emits no shapeInserted at all and a single structureChanged.
    EXPECT_EQ(structure, 1);
    ASSERT_EQ(bulk.count(), 2u);
    const host::ShapeNode& g = *bulk.shapes()[0];
    // The group's bounds are the union of its members: (0,0,10,10), (20,20,10,10) and (5,5,1,1)
    // span from (0,0) to (30,30).
    EXPECT_EQ(g.bounds(), QRectF(0, 0, 30, 30));
    EXPECT_EQ(g.bounds(), one.shapes()[0]->bounds());
    ASSERT_EQ(g.children.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.children[i]->name, one.shapes()[0]->children[i]->name);
        EXPECT_EQ(g.children[i]->parent, &g);
        EXPECT_EQ(g.children[i]->document, &bulk);
        // Each member is linked to its group and to the document, and can be found by name.
        EXPECT_EQ(bulk.find(g.children[i]->name), g.children[i].get());
    }
    EXPECT_EQ(g.name, one.shapes()[0]->name);
    // The second "a" is renamed, as insert would rename it.
    EXPECT_NE(g.children[2]->name, QStringLiteral("a"));
    EXPECT_EQ(bulk.find(QStringLiteral("b")), bulk.shapes()[1].get());
    // A top-level shape has no parent.
    EXPECT_EQ(bulk.shapes()[1]->parent, nullptr);
}
