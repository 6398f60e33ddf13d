// The real save dialog, answered by a test as an operator would answer it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/dialogs/KeepNoSettings.h"
#include "app/dialogs/QtDialogs.h"

namespace {

// Runs `step` as soon as the window on top is a modal T. One that does not come in 20 s is a
// failure, and the modal window on top is closed: the dialog under test returns.
template <class T>
void WhenModalShows(std::function<void(T*)> step, int triesLeft = 2000) {
    QTimer::singleShot(10, [step, triesLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* wanted = qobject_cast<T*>(modal)) {
            step(wanted);
        } else if (triesLeft > 0) {
            WhenModalShows(step, triesLeft - 1);
        } else {
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " showed";
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
        }
    });
}

// Writes `path` in the dialog's file name box and presses its Save button, once the dialog is
// on the screen. (selectFile leaves the box alone while it has the focus, and a click on a
// dialog not laid out yet misses its button: the answer depended on how fast the dialog came.)
void TypeFileName(QFileDialog* files, const QString& path) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(files));
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    auto* buttons = files->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* save = buttons->button(QDialogButtonBox::Save);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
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
    WhenModalShows<QFileDialog>([&](QFileDialog* files) {
        WhenModalShows<QMessageBox>([&, files](QMessageBox* message) {
            warning = message->text();
            QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
            WhenModalShows<QFileDialog>([&, files](QFileDialog* again) {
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
    WhenModalShows<QFileDialog>([](QFileDialog* files) { files->reject(); });
    TSaveDialog dialog;
    EXPECT_FALSE(Dialogs.ExecuteSave(nullptr, dialog));
    EXPECT_TRUE(QDir(Config.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << QDir(Config.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
               .join(' ')
               .toStdString();
}

}  // namespace
