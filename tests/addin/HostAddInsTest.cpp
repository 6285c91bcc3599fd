/*
 * Tests the host's add-in mechanism with the real module: what registering it writes, which load
 * behaviour connects it at start-up, how modules that cannot be loaded are reported while the host
 * carries on, and how an add-in that throws while connecting is left out. Each test runs in an
 * AddInSession fixture, so the registry, settings and message boxes start clean. Boxes are checked
 * through the scripted recorder, or through a temporary replacement service.
 */
#include "AddInSession.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

using HostAddIns = AddInSession;

TEST_F(HostAddIns, RegisteringTintomatiqueWritesItsRegistration)
{
    // The registration was written by the fixture's SetUp.
    const auto r = registry().find(kProgId);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->FriendlyName, QStringLiteral("Tintomatique"));
    EXPECT_TRUE(r->Description.startsWith(QStringLiteral(
        "Doplněk aplikace MS Word 2000 (97) pro skupinovou záměnu výplní grafických objektů.\r\n"
        "Testováno pro MS Word 2000 a MS Word 97 (doplněk není vhodný pro aplikace MS Word XP a vyšší)\r\n\r\n")));
    // The description must go on past its last "\r\n\r\n" (4 characters), so a non-empty paragraph
    // follows the blank line.
    EXPECT_GT(r->Description.size(), r->Description.lastIndexOf(QStringLiteral("\r\n\r\n")) + 4) << "author line";
    EXPECT_EQ(r->LoadBehavior, 3);
    EXPECT_EQ(r->LibraryDescription, QStringLiteral("Tintomatique barevné úpravy WMF obrázků pro MS Word"));
    EXPECT_EQ(r->ModulePath, QFileInfo(QStringLiteral(TINTO_MODULE_PATH)).absoluteFilePath());

    // A path with no module behind it is refused with Error rather than registered.
    EXPECT_THROW(host::registerAddIn(dir.filePath(QStringLiteral("none.so")), registry()), Error);
}

TEST_F(HostAddIns, OnlyLoadBehaviourThreeIsLoadedAtStartUp)
{
    // The registration is rewritten with the AtStartUp value, which start() does not connect. An
    // explicit load still connects the add-in and builds its bar.
    auto r = host::tintomatiqueRegistration(QStringLiteral(TINTO_MODULE_PATH));
    r.LoadBehavior = host::loadBehavior::AtStartUp;
    registry().write(r);
    start();
    EXPECT_FALSE(addIns->isConnected(kProgId));
    EXPECT_TRUE(barsNamed(kBarName).empty());
    EXPECT_TRUE(addIns->load(kProgId));
    EXPECT_TRUE(bar());
}

// A registration of another add-in whose module is at the path.
void RegisterOther(const host::AddInRegistry& registry, const QString& progId, const QString& modulePath)
{
    host::AddInRegistration r;
    r.ProgId = progId;
    r.FriendlyName = QStringLiteral("Cizí doplněk");
    // StartUp behaviour makes start() try to load the foreign module alongside Tintomatique.
    r.LoadBehavior = host::loadBehavior::StartUp;
    r.ModulePath = modulePath;
    host::AddInRegistry(registry).write(r);
}

// One broken-module case: name labels the test and its printout, path builds the module file
// inside the session folder, and says is a fragment the failure message must contain.
struct BrokenModule {
    const char* name;
    QString (*path)(const QTemporaryDir& dir);
    const char* says;
};

void PrintTo(const BrokenModule& m, std::ostream* os)
{
    *os << m.name;
}

class BrokenModules : public AddInSession, public ::testing::WithParamInterface<BrokenModule> { };

TEST_P(BrokenModules, AreReportedAndTheHostGoesOn)
{
    RegisterOther(registry(), QStringLiteral("Broken.Connect"), GetParam().path(dir));
    start();
    // The only box is the host's report on the foreign add-in; Tintomatique still connects and
    // shows its bar.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, QStringLiteral("Doplňky"));
    EXPECT_EQ(boxes.last().style, vb::Critical | vb::OKOnly);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Doplněk \"Cizí doplněk\" nelze zavést.")))
        << boxes.last().text.toStdString();
    EXPECT_TRUE(boxes.last().text.contains(QString::fromUtf8(GetParam().says))) << boxes.last().text.toStdString();
    EXPECT_EQ(addIns->connected(), QStringList{kProgId});
    EXPECT_TRUE(bar());
}

// The cases are a missing file, a text file that is not a library, and a real library without the
// connection entry point. Each case's name becomes its test suffix.
INSTANTIATE_TEST_SUITE_P(
    Modules, BrokenModules,
    ::testing::Values(
        BrokenModule{"Missing", [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("missing.so")); },
                     "se nepodařilo načíst"},
        BrokenModule{"NotALibrary",
                     [](const QTemporaryDir& d) {
                         QString path = d.filePath(QStringLiteral("text.so"));
                         QFile file(path);
                         if (file.open(QIODevice::WriteOnly))
                             file.write("no library here\n");
                         return path;
                     },
                     "se nepodařilo načíst"},
        BrokenModule{"WithoutEntryPoint",
                     [](const QTemporaryDir&) { return QStringLiteral(TINTO_BINARY_DIR "/libTintoServices.so"); },
                     "neobsahuje vstupní bod \"TintoCreateConnection\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Message boxes that cannot be shown inside the add-in: its failure report fails too, so the
// failure leaves its connection routine. The host's own boxes are recorded.
class AddInBoxesFail : public MessageBoxService {
public:
    // The service is swapped in for this object's lifetime and the previous one is restored on
    // destruction.
    AddInBoxesFail() : m_previous(setMessageBoxService(this)) { }
    ~AddInBoxesFail() override { setMessageBoxService(m_previous); }
    int show(const QString& text, int, const QString& title) override
    {
        // Only boxes titled "Doplňky", the host's own, are recorded; any box from the add-in
        // throws.
        if (title != QStringLiteral("Doplňky"))
            throw std::runtime_error("no box can be shown");
        hostBoxes.append(text);
        return vb::OK;
    }
    QStringList hostBoxes;

private:
    MessageBoxService* m_previous;
};

TEST_F(HostAddIns, AddInThrowingWhileConnectingIsReportedAndLeftOut)
{
    {
        AddInBoxesFail failing;
        // Host version 7.0 makes the add-in show a box while connecting. That box throws, so the
        // exception text reaches the host's report.
        start(options(QStringLiteral("7.0")));  // the add-in shows its "too old" box
        ASSERT_EQ(failing.hostBoxes.size(), 1);
        EXPECT_EQ(failing.hostBoxes[0],
                  QStringLiteral("Doplněk \"Tintomatique\" selhal při připojování a nebude "
                                 "používán.\n\nPopis chyby: no box can be shown"));
        EXPECT_FALSE(addIns->isConnected(kProgId));
    }
    // The host goes on: the same add-in can be loaded again.
    EXPECT_TRUE(addIns->load(kProgId));
    // Once failing is destroyed, the scripted boxes are back and record exactly one box from the
    // reload.
    EXPECT_EQ(boxes.count(), 1);
}

}  // namespace
