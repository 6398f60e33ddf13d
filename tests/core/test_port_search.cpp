// Finding the adapter's ports: the registry walk over key trees kept in memory, and the
// candidate list it fills.

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>
#include <vector>

#include "link/KeyTree.h"
#include "link/PortNames.h"
#include "link/RegistryWalk.h"

namespace {

// One key of a tree written out in a test: its "PortName" value (text or not) and subkeys.
struct TNode {
    QString Name;
    std::optional<QString> PortName = std::nullopt;
    // Kept in listing order, which is the order SubKeyNames reports and the walk is expected to
    // follow.
    std::vector<TNode> Children = {};
    // When false, the key is still listed by its parent, but OpenSubKey returns null for it.
    bool Readable = true;
    // When false, HasValue still reports the value while ReadString gives nullopt, like a registry
    // value of another type.
    bool PortNameIsText = true;
};

// A key of such a tree; records the path of every subkey it is asked to open.
class TMemoryKey : public TKey {
public:
    // Keeps a reference to the node and a bare pointer to the list, so both must outlive the key
    // and every subkey opened from it.
    TMemoryKey(const TNode& node, QString path, QStringList* opened)
        : Node(node), Path(std::move(path)), Opened(opened) {}

    std::unique_ptr<TKey> OpenSubKey(const QString& name) const override {
        // Recorded before the lookup, so an attempt on an unreadable or absent subkey shows up in
        // the list too.
        const QString path = Path + '\\' + name;
        *Opened << path;
        for (const TNode& child : Node.Children) {
            if (child.Name == name) {
                return child.Readable ? std::make_unique<TMemoryKey>(child, path, Opened) : nullptr;
            }
        }
        return nullptr;
    }
    QStringList SubKeyNames() const override {
        QStringList names;
        for (const TNode& child : Node.Children) {
            names << child.Name;
        }
        return names;
    }
    bool HasValue(const QString& name) const override {
        return name == "PortName" && Node.PortName.has_value();
    }
    std::optional<QString> ReadString(const QString& name) const override {
        // An empty result covers both a missing value and one that is not text; HasValue is what
        // tells the two apart.
        if (!HasValue(name) || !Node.PortName.has_value() || !Node.PortNameIsText) {
            return std::nullopt;
        }
        return Node.PortName;
    }

private:
    const TNode& Node;
    QString Path;
    QStringList* Opened;
};

// A device key as the driver writes it: <device>\0000\Device Parameters\PortName.
TNode Device(const QString& device, const QString& port) {
    // Builds two levels below the device, neither intermediate key having a port name, so the walk
    // must descend through both to reach the port.
    return {device, std::nullopt, {{"0000", std::nullopt, {{"Device Parameters", port}}}}};
}

QStringList Listed(const TPortNames& names) {
    QStringList list;
    for (int i = 0; i < names.Count(); ++i) {
        list << names[i];
    }
    return list;
}

// Runs the walk over a tree, or over a null root when there is none, and returns the resulting
// list. Callers that don't care about the opened paths leave out the second argument.
QStringList Search(const std::optional<TNode>& ftdiBus, QStringList* opened = nullptr) {
    QStringList ignored;
    TPortNames names;
    // True asks for sorted names; the PortNames test passes false and gets them in the order
    // added.
    names.Reset(true);
    if (ftdiBus) {
        // The root is built here and not through OpenSubKey, so "FTDIBUS" alone never appears
        // among the opened paths.
        const TMemoryKey root(*ftdiBus, "FTDIBUS", opened ? opened : &ignored);
        SearchFtdiBus(&root, names);
    } else {
        SearchFtdiBus(nullptr, names);
    }
    return Listed(names);
}

}  // namespace

TEST(RegistryWalk, ListsEveryPortNameOnceSortedAfterAuto) {
    // Holds COM1 below it, which would turn up in the result if the walk got past the closed key.
    const TNode unreadable{
        "VID_0403+PID_6001+LOCKED", std::nullopt, {{"0000", "COM1"}}, /*Readable=*/false};
    // Each case pairs a tree with the whole expected list, so extra, missing and misplaced names
    // all fail. Sorting is by text: "COM10" comes before "COM3" because '1' is less than '3'.
    // "Auto" stays first even against "/dev/ttyUSB0", although '/' sorts before 'A'.
    const struct {
        const char* Case;
        std::optional<TNode> FtdiBus;
        QStringList Expected;
    } cases[] = {
        {"no driver key", std::nullopt, {"Auto"}},
        {"a driver key without devices", TNode{"FTDIBUS"}, {"Auto"}},
        {"one adapter",
         TNode{"FTDIBUS", std::nullopt, {Device("VID_0403+PID_6001+A1", "COM3")}},
         {"Auto", "COM3"}},
        {"COM10 sorts before COM3",
         TNode{"FTDIBUS",
               std::nullopt,
               {Device("VID_0403+PID_6001+A1", "COM3"), Device("VID_0403+PID_6001+B2", "COM10")}},
         {"Auto", "COM10", "COM3"}},
        {"one port under two device keys",
         TNode{"FTDIBUS",
               std::nullopt,
               {Device("VID_0403+PID_6001+A1", "COM4"), Device("VID_0403+PID_6015+A1", "COM4")}},
         {"Auto", "COM4"}},
        {"a key with a port name is not searched below",
         TNode{"FTDIBUS", std::nullopt, {{"A1", "COM5", {{"0000", "COM9"}}}}},
         {"Auto", "COM5"}},
        {"an unreadable key is skipped with everything below it",
         TNode{"FTDIBUS", std::nullopt, {unreadable, Device("VID_0403+PID_6001+A2", "COM2")}},
         {"Auto", "COM2"}},
        {"a port name that is not text is not listed and stops the descent",
         TNode{"FTDIBUS",
               std::nullopt,
               {{"A1", "COM6", {{"0000", "COM7"}}, true, /*PortNameIsText=*/false},
                Device("B2", "COM8")}},
         {"Auto", "COM8"}},
        {"names at any depth",
         TNode{
             "FTDIBUS",
             std::nullopt,
             {{"a", std::nullopt, {{"b", std::nullopt, {{"c", std::nullopt, {{"d", "COM12"}}}}}}}}},
         {"Auto", "COM12"}},
        {"names that sort before Auto still come after it",
         TNode{
             "FTDIBUS", std::nullopt, {Device("A1", "/dev/ttyUSB1"), Device("B2", "/dev/ttyUSB0")}},
         {"Auto", "/dev/ttyUSB0", "/dev/ttyUSB1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(c.FtdiBus), c.Expected) << c.Case;
    }
}

TEST(RegistryWalk, GoesDepthFirstInListingOrderAndNeverBelowAPortNameOrAClosedKey) {
    // The keys named "never" are traps: one lies below a key with a port name, the other below a
    // closed key. Opening either would add a seventh path to the six expected.
    const TNode ftdiBus{"FTDIBUS",
                        std::nullopt,
                        {{"B", std::nullopt, {{"B1", "COM2", {{"never", "COM0"}}}, {"B2"}}},
                         {"A", std::nullopt, {{"A1", std::nullopt, {{"never"}}, false}}},
                         {"C", "COM1"}}};
    QStringList opened;
    Search(ftdiBus, &opened);
    // B is finished, with B1 and B2, before A is touched, so the order is the listing order and
    // not the alphabet. A1 is in the list because the attempt counts even though it gave null.
    EXPECT_EQ(opened, (QStringList{"FTDIBUS\\B", "FTDIBUS\\B\\B1", "FTDIBUS\\B\\B2", "FTDIBUS\\A",
                                   "FTDIBUS\\A\\A1", "FTDIBUS\\C"}));
}

TEST(PortNames, NamedPortsKeepTheirOrderOnceEachAfterAuto) {
    TPortNames names;
    names.Reset(false);
    // The second "/tmp/rover" must be dropped and the first keep its place, which needs a search
    // of the whole list: the two are not neighbours.
    for (const char* name : {"/tmp/rover", "/dev/ttyUSB0", "/tmp/rover", "COM3"}) {
        names.Add(name);
    }
    EXPECT_EQ(Listed(names), (QStringList{"Auto", "/tmp/rover", "/dev/ttyUSB0", "COM3"}));
    names.Reset(true);
    EXPECT_EQ(Listed(names), QStringList{"Auto"}) << "a reset empties the list";
}
