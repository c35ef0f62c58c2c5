// SPDX-License-Identifier: GPL-2.0-or-later
// One page of the options dialog alone in a dialog of its own, over a settings file of its own
// that holds only "[Main] Autorun=no".
#pragma once

#include "settings.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>

namespace ivok::test {

template <class TPage> class TOptionsPageRig : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        QFile file(Dir.filePath("SETTINGS.OCF"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Main]\r\nAutorun=no\r\n");
        file.close();
        Settings.OpenSettings(Folder());
        auto* layout = new QVBoxLayout(&Dialog);
        Page = new TPage(Settings, &Dialog);
        layout->addWidget(Page);
    }
    // The folder's path, for a second reader of what the page stored.
    std::string Folder() const { return QFile::encodeName(Dir.path()).toStdString(); }

    QTemporaryDir Dir;
    TSettings Settings;
    QDialog Dialog;
    TPage* Page = nullptr;
};

} // namespace ivok::test
