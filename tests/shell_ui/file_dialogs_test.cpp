/*
 * Checks the file dialog helpers: the filter string built from a caller's filter, and what the
 * open and save calls return when a real modal dialog is answered. Answer arms each dialog before
 * the blocking call that shows it.
 */
#include "ui/file_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace tavlin::app {
namespace {

TEST(FileDialogs, TheCallersFilterComesFirstThenAllFiles) {
  EXPECT_EQ(DialogFilters(QStringLiteral("Profile Files(*.json)")),
            QStringLiteral("Profile Files(*.json);;All Files(*.*)"));
  EXPECT_EQ(DialogFilters(QString()), QStringLiteral("All Files(*.*)"));
}

// Answers the next file dialog: chooses `file`, or cancels when it is empty.
void Answer(const QString& file, QStringList* filtersSeen) {
  // The zero-delay timer fires only once the dialog's own modal loop is running, so it must be
  // queued before the call. A failed ASSERT here leaves only the lambda, not the test.
  QTimer::singleShot(0, [file, filtersSeen] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *filtersSeen = dialog->nameFilters();
    if (file.isEmpty()) return dialog->reject();
    dialog->selectFile(file);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

TEST(FileDialogs, ReturnTheChosenPathOrNothingOnCancel) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString existing = dir.filePath(QStringLiteral("profile.json"));
  QFile(existing).open(QIODevice::WriteOnly);

  QStringList filters;
  Answer(existing, &filters);
  EXPECT_EQ(ChooseFileToOpen(nullptr, QStringLiteral("Profile Files(*.json)")), existing);
  EXPECT_EQ(filters,
            (QStringList{QStringLiteral("Profile Files(*.json)"), QStringLiteral("All Files(*.*)")}));

  Answer(QString(), &filters);
  EXPECT_EQ(ChooseFileToOpen(nullptr, QStringLiteral("Macro Files(*.mac)")), std::nullopt);

  // The name has no extension, and the save call is expected to return it with .shoot from the
  // filter added.
  Answer(dir.filePath(QStringLiteral("burst")), &filters);
  EXPECT_EQ(ChooseFileToSave(nullptr, QStringLiteral("Shoot Files(*.shoot)")),
            dir.filePath(QStringLiteral("burst.shoot")));
}

}  // namespace
}  // namespace tavlin::app
