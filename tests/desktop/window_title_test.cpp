// SPDX-License-Identifier: GPL-2.0-or-later
// The titles the window manager receives. On X11 Qt appends " — <display name>" to every
// window title when the application sets a display name, so the titles are read back from the
// X server (_NET_WM_NAME of each window) under Xvfb, not from the widgets, which never show
// the suffix.
#include "application.h"
#include "away.h"
#include "ivok.h"
#include "message_box.h"
#include "name.h"
#include "support.h"
#include "version.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace ivok::test {
namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The title the window manager shows: _NET_WM_NAME of the widget's X window.
QString ServerTitle(QWidget& widget) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return QStringLiteral("<not on X11>");
    }
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(widget.winId());
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, Atom(connection, "_NET_WM_NAME"),
                         Atom(connection, "UTF8_STRING"), 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    QString title = QStringLiteral("<no title>");
    if (reply != nullptr && reply->format == 8) {
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return title;
}

// Runs `open`, which shows a modal dialog, reads that dialog's title and closes it.
QString ModalTitle(const std::function<void()>& open) {
    QString title = QStringLiteral("<no dialog>");
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        poll.stop();
        title = ServerTitle(*modal);
        modal->close();
    });
    poll.start();
    open();
    return title;
}

struct TTitleCase {
    const char* Window;
    std::string MainExtra; // more [Main] lines of SETTINGS.OCF
    std::function<QString(TFormIVOK&, TFormAway&)> Title;
    std::string Expected;
};

TEST(WindowTitleTest, EveryWindowShowsItsOwnTitleAndNothingMore) {
    const std::vector<TTitleCase> cases = {
        {"main window, default caption", "",
         [](TFormIVOK& form, TFormAway&) { return ServerTitle(form); }, " IVOK " IVOK_VERSION},
        {"main window, caption from the Title preference", "Title=Evening chat\r\n",
         [](TFormIVOK& form, TFormAway&) { return ServerTitle(form); }, "Evening chat"},
        {"away window", "", [](TFormIVOK&, TFormAway& away) { return ServerTitle(away); },
         " IVOK " IVOK_VERSION " - Your \"Away\" messages :"},
        {"password prompt", "",
         [](TFormIVOK& form, TFormAway&) {
             return ModalTitle([&] { form.AskPassword("Your QEL Password :"); });
         },
         "Your QEL Password :"},
        {"message box", "",
         [](TFormIVOK& form, TFormAway&) {
             return ModalTitle([&] {
                 ShowMessageBox(&form,
                                TMessage{"IVOK Warning :", "Disconnected", TMsgIcon::Warning});
             });
         },
         "IVOK Warning :"},
    };
    for (const TTitleCase& c : cases) {
        SCOPED_TRACE(c.Window);
        TSettingsText settings;
        settings.MainExtra = c.MainExtra;
        TProgramDir dir(settings.Build());
        TFormIVOK form(dir.Path());
        auto* name = new TFormName(&form);
        TFormAway away;
        form.SetDialogs(nullptr, name, &away);
        EXPECT_EQ(c.Title(form, away).toStdString(), c.Expected);
    }
}

} // namespace
} // namespace ivok::test

// The real application object, on the X11 platform (the test runs under Xvfb).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ivok::TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
