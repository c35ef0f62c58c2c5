// SPDX-License-Identifier: GPL-2.0-or-later
// The one GoogleTest entry of the Qt test binaries: a QApplication drawing offscreen, with
// configuration and cache folders of its own so no test reads or writes the user's, and the
// sound and speech module of this build.
#include "module_loader.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QTemporaryDir cache; // the session log's spool
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QApplication app(argc, argv);
    ivok::UseModuleFolder(QStringLiteral(IVOK_MODULE_DIR));
    return RUN_ALL_TESTS();
}
