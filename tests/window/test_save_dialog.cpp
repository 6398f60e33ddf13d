// The real save dialog, answered by a test as an operator would answer it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/dialogs/KeepNoSettings.h"
#include "app/dialogs/QtDialogs.h"

namespace {

// Runs `step` as soon as a modal window is showing.
void WhenModalShows(std::function<void(QWidget*)> step) {
    QTimer::singleShot(10, [step] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            step(modal);
        } else {
            WhenModalShows(step);
        }
    });
}

// Writes `path` as the file name and presses the dialog's Save button.
void TypeFileName(QFileDialog* files, const QString& path) {
    files->selectFile(path);
    auto* buttons = files->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
}

class SaveDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
    }

    QTemporaryDir Config;  // the user's configuration folder
    QTemporaryDir Files;
    TQtDialogs Dialogs;
};

// The dialog accepted a file in a folder that does not exist; the error only came once it had
// closed. It now says so and stays open for another choice.
TEST_F(SaveDialog, RefusesAFolderThatDoesNotExistAndStaysOpen) {
    const QString missing = QStringLiteral("no-such-folder/run.csv");
    const QString good = QStringLiteral("run.csv");
    QString warning;
    WhenModalShows([&](QWidget* modal) {
        auto* files = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(files, nullptr);
        WhenModalShows([&, files](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            warning = message->text();
            QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
            WhenModalShows([&, files](QWidget* again) {
                EXPECT_EQ(again, files) << "the dialog is still open";
                TypeFileName(files, good);
            });
        });
        TypeFileName(files, missing);
    });
    TSaveDialog dialog;
    dialog.Title = QStringLiteral("Save As");
    dialog.FileName = Files.path();  // where the dialog opens
    ASSERT_TRUE(Dialogs.ExecuteSave(nullptr, dialog));
    EXPECT_EQ(warning,
              QStringLiteral("The folder %1 does not exist.")
                  .arg(QDir::toNativeSeparators(Files.filePath(QStringLiteral("no-such-folder")))));
    EXPECT_EQ(dialog.FileName, Files.filePath(good));
}

// Every save dialog rewrote Qt's own settings file in the user's configuration folder; the
// program writes no files but the two the operator saves.
TEST_F(SaveDialog, LeavesNothingInTheUsersConfigurationFolder) {
    KeepNoSettings();
    WhenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    TSaveDialog dialog;
    EXPECT_FALSE(Dialogs.ExecuteSave(nullptr, dialog));
    EXPECT_TRUE(QDir(Config.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(Config.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               .join(' ')
               .toStdString();
}

}  // namespace
