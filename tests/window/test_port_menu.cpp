// The Port menu: "Auto", every serial port the system lists, the command line's ports,
// "Other Port..." and "Network Port..."; choosing one tries it alone, "Auto" returns to the
// search.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include "link/FtdiPorts.h"
#include "link/PortDiscovery.h"
#include "sim/RoverHost.h"
#include "support/Pty.h"
#include "support/WindowFixture.h"

namespace {

using namespace std::chrono_literals;

// The menu as the operator opens it: the text of each entry and whether it is ticked.
std::vector<std::pair<QString, bool>> Entries(TFormProbe& f) {
    emit f.MenuPort->aboutToShow();
    std::vector<std::pair<QString, bool>> entries;
    for (QAction* action : f.MenuPort->actions()) {
        if (!action->isSeparator()) {
            entries.emplace_back(action->text(), action->isChecked());
        }
    }
    return entries;
}

// The menu's entry for `port`, or null.
QAction* FindEntry(TFormProbe& f, const QString& port) {
    emit f.MenuPort->aboutToShow();
    for (QAction* action : f.MenuPort->actions()) {
        if (action->text() == port || action->text().startsWith(port + " (")) {
            return action;
        }
    }
    return nullptr;
}

QAction* EntryFor(TFormProbe& f, const QString& port) {
    QAction* entry = FindEntry(f, port);
    EXPECT_NE(entry, nullptr) << "no entry for " << port.toStdString();
    return entry;
}

TEST(PortMenu, ListsAutoTickedEveryPortTheSystemListsOtherPortAndNetworkPort) {
    TWindowUnderTest window;
    const auto entries = Entries(*window);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], std::make_pair(QStringLiteral("Auto"), true));
    const QList<TListedPort> listed = ListSerialPorts();
    ASSERT_EQ(entries.size(), size_t(listed.size()) + 3);
    for (qsizetype i = 0; i < listed.size(); ++i) {
        EXPECT_TRUE(entries[size_t(i) + 1].first.startsWith(listed[i].Name));
        EXPECT_FALSE(entries[size_t(i) + 1].second);
    }
    EXPECT_EQ(entries[entries.size() - 2], std::make_pair(QStringLiteral("Other Port..."), false));
    EXPECT_EQ(entries.back(), std::make_pair(QStringLiteral("Network Port..."), false));
}

// With no adapter found the window searched on without saying what for or that another port
// could be chosen.
TEST(PortMenu, TheSearchSaysWhatItLooksForAndWhereElseToLook) {
    TWindowUnderTest window;
    TFormProbe& f = *window;
    f.Supervisor.ScanPorts();
    const QString tip = f.StatusPanels[1]->toolTip();
    if (f.Supervisor.PortNames().Count() != 1) {
        GTEST_SKIP() << "an adapter is plugged in";
    }
    EXPECT_TRUE(tip.contains("vendor 0x0403")) << tip.toStdString();
    EXPECT_TRUE(tip.contains("Port menu")) << tip.toStdString();
}

TEST(PortMenu, AChosenPortFindsTheRoverAndAutoReturnsToTheSearch) {
    TRoverHost rover;
    std::string error;
    ASSERT_TRUE(rover.Start(&error)) << error;
    const QString port = QString::fromStdString(rover.PortName());
    TWindowUnderTest window;
    TFormProbe& f = *window;

    QAction* entry = FindEntry(f, port);
    if (entry == nullptr) {
        // A pseudo-terminal is not listed by the system: it is offered once chosen, as a port
        // named on the command line is. Choose it the way the menu does.
        f.Supervisor.ChoosePorts({port});
        entry = EntryFor(f, port);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->text().contains("not listed now"));
    } else {
        entry->trigger();
    }
    EXPECT_TRUE(entry->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: " + port);

    EntryFor(f, QStringLiteral("Auto"))->trigger();
    EXPECT_TRUE(f.Supervisor.ChosenPorts().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !f.Supervisor.PortOpen(); }, 20s))
        << "the link on the chosen port ends";
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: Auto");
    EXPECT_TRUE(EntryFor(f, QStringLiteral("Auto"))->isChecked());

    f.Supervisor.ChoosePorts({port});
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s))
        << "found again on the port chosen once more";
}

// The rover behind a pseudo-terminal, which the system does not list.
struct TUnlistedRover {
    TUnlistedRover() {
        std::string error;
        EXPECT_TRUE(Host.Start(&error)) << error;
    }
    QString Port() const { return QString::fromStdString(Host.PortName()); }
    TRoverHost Host;
};

// After --port X, Port > Auto dropped X for good (a pseudo-terminal or a link is not listed by
// the system), and the status still read "Comms status: OK" while nothing was connected.
TEST(PortMenu, TheCommandLinesPortStaysOfferedAfterAutoAndTheSearchSaysSo) {
    TUnlistedRover rover;
    TFormOptions options;
    options.Ports = {rover.Port()};
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
    ASSERT_TRUE(EntryFor(f, rover.Port())->isChecked());

    EntryFor(f, QStringLiteral("Auto"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !f.Supervisor.PortOpen(); }, 20s));
    if (FtdiPortLocations().isEmpty()) {
        EXPECT_EQ(f.StatusPanels[1]->text(), "Comms status: Detecting...");
    }
    QAction* entry = EntryFor(f, rover.Port());
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isChecked());
    entry->trigger();
    EXPECT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
}

TEST(PortMenu, SeveralCommandLinePortsAreOfferedOneByOneAndTogether) {
    const QStringList ports = {QStringLiteral("/dev/dorvik-no-such-a"),
                               QStringLiteral("/dev/dorvik-no-such-b")};
    TFormOptions options;
    options.Ports = ports;
    TWindowUnderTest window(options);
    TFormProbe& f = *window;
    const QString together = ports.join(", ") + " (command line)";
    EXPECT_TRUE(EntryFor(f, together)->isChecked());
    EntryFor(f, QStringLiteral("Auto"))->trigger();
    EntryFor(f, ports[1])->trigger();
    EXPECT_EQ(f.Supervisor.ChosenPorts(), QStringList{ports[1]});
    EntryFor(f, together)->trigger();
    EXPECT_EQ(f.Supervisor.ChosenPorts(), ports);
}

// There was no way to name a port the system does not list short of a restart.
TEST(PortMenu, OtherPortTriesTheDeviceNameTypedALinkIncluded) {
    TUnlistedRover rover;
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("rover"));
    ASSERT_TRUE(QFile::link(rover.Port(), link));
    TWindowUnderTest window;
    TFormProbe& f = *window;
    QAction* other = EntryFor(f, QStringLiteral("Other Port..."));
    ASSERT_NE(other, nullptr);

    other->trigger();  // cancelled
    ASSERT_EQ(window.Dialogs.Asked.size(), 1u);
    EXPECT_EQ(window.Dialogs.Asked[0].Title, "Other Port");
    EXPECT_TRUE(f.Supervisor.ChosenPorts().isEmpty());

    window.Dialogs.TextAnswer = "  " + link + " ";
    EntryFor(f, QStringLiteral("Other Port..."))->trigger();
    EXPECT_EQ(f.Supervisor.ChosenPorts(), QStringList{link});
    ASSERT_TRUE(WaitUntil([&] { return f.Supervisor.RoverDetected(); }, 20s));
    EXPECT_EQ(f.StatusPanels[0]->text(), "Comms port: " + link);
    EXPECT_TRUE(EntryFor(f, link)->isChecked());

    EntryFor(f, QStringLiteral("Other Port..."))->trigger();
    EXPECT_EQ(window.Dialogs.Asked.back().Offered, link) << "the port in use is offered";
    EntryFor(f, QStringLiteral("Auto"))->trigger();
    EXPECT_NE(FindEntry(f, link), nullptr) << "a typed port stays offered";
}

}  // namespace
