// Whether two names lead to one file: decided by the file, whatever the names.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "files/SameFile.h"

namespace {

// Sets up two real files, a symbolic and a hard link to the first, a subdirectory and a link to a
// name that is not created, then puts pairs of paths to IsSameFile. For the new.csv pairs there is
// no file to compare, so the answer must come from where each path leads.
TEST(SameFile, LinksAndOtherSpellingsOfAFileAreTheFileAndOtherFilesAreNot) {
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    QFile session(at("run.session"));
    ASSERT_TRUE(session.open(QIODevice::WriteOnly));
    session.close();
    QFile other(at("other.session"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(QFile::link(at("run.session"), at("soft")));
    // QFile::link makes a symbolic link on Unix, so the hard link takes the system call.
    ASSERT_EQ(::link(QFile::encodeName(at("run.session")).constData(),
                     QFile::encodeName(at("hard")).constData()),
              0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // The target does not exist, yet the link and new.csv must count as one: creating a file
    // through either would make the same file.
    ASSERT_TRUE(QFile::link(at("new.csv"), at("dangling")));
    struct TCase {
        QString A, B;
        bool Same;
    };
    const TCase cases[] = {
        {at("run.session"), at("run.session"), true},
        {at("run.session"), at("soft"), true},
        {at("run.session"), at("hard"), true},
        {at("run.session"), at("sub/../run.session"), true},
        {at("run.session"), at("other.session"), false},
        {at("new.csv"), at("sub/../new.csv"), true},
        {at("new.csv"), at("dangling"), true},
        {at("new.csv"), at("new2.csv"), false},
        {at("new.csv"), at("sub/new.csv"), false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(IsSameFile(c.A, c.B), c.Same) << c.A.toStdString() << " " << c.B.toStdString();
    }
}

}  // namespace
