// SPDX-License-Identifier: GPL-2.0-or-later
#include "client_socket.h"
#include "form_layout.h"
#include "secure_link.h"

#include <gtest/gtest.h>

namespace ivok {
namespace {

// Checks the arithmetic behind the main window's layout without opening a window, and how socket
// errors become session events. The layout tests fill a TLayoutInput with a client size and the
// bars wanted, then compare the rectangles ComputeLayout returns; the last two tests call
// PlaceOnScreen and the error mapping directly.
TEST(FormLayout, ThreeButtonsOverOneHundredPixels) {
    TLayoutInput in;
    in.Client = QSize(100, 200);
    in.ButtonBar = true;
    in.ButtonsBuilt = true;
    in.ButtonCount = 3;
    const TLayout layout = ComputeLayout(in);
    ASSERT_EQ(layout.Buttons.size(), 3u);
    // The input line is 21 high and 3 pixels go to gaps. The widths 33, 33 and 34 fill the 100
    // pixels: the last button takes the remainder of the division.
    const int top = layout.TextIn.height() + 21 + 3;
    EXPECT_EQ(layout.Buttons[0], QRect(0, top, 33, 19));
    EXPECT_EQ(layout.Buttons[1], QRect(33, top, 33, 19));
    EXPECT_EQ(layout.Buttons[2], QRect(66, top, 34, 19));
}

TEST(FormLayout, HeightsForEachBarCombination) {
    struct Case {
        bool Status, Buttons, List;
        int TextHeight, TextWidth;
    };
    // Client 400 x 300, input line 21, status bar 19, list 82.
    const Case cases[] = {
        {false, false, false, 300 - 21 - 1, 400},     {false, false, true, 300 - 21 - 1, 400 - 82},
        {true, false, false, 300 - 19 - 19 - 3, 400}, {false, true, false, 300 - 40 - 3, 400},
        {true, true, true, 300 - 59 - 3, 318},
    };
    // With the button bar alone the text is 257 high, the input line covers rows 258 to 278, and a
    // button row starting at 257 + 21 + 3 = 281 with height 19 ends at 300.
    for (const Case& c : cases) {
        TLayoutInput in;
        in.Client = QSize(400, 300);
        in.ShowStatus = c.Status;
        in.ButtonBar = c.Buttons;
        in.ShowList = c.List;
        const TLayout layout = ComputeLayout(in);
        EXPECT_EQ(layout.TextIn.height(), c.TextHeight) << c.Status << c.Buttons << c.List;
        EXPECT_EQ(layout.TextIn.width(), c.TextWidth);
        // The list's rectangle is expected even when the list is hidden; ListVisible tells whether
        // it is shown.
        EXPECT_EQ(layout.List, QRect(318, 0, 82, c.TextHeight));
        // The input line sits right under the text window's client area.
        EXPECT_EQ(layout.Input, QRect(0, c.TextHeight - 4 + 5, 400, 21));
        EXPECT_EQ(layout.StatusVisible, c.Status);
        EXPECT_EQ(layout.ListVisible, c.List);
    }
}

TEST(FormLayout, BarWithoutButtonsOrBeforeASessionLaysOutNone) {
    TLayoutInput in;
    in.Client = QSize(100, 100);
    in.ButtonBar = true;
    in.ButtonsBuilt = true;
    in.ButtonCount = 0;
    EXPECT_TRUE(ComputeLayout(in).Buttons.empty());
    // The input is reused with the bar still on, so the buttons not being built is now the sole
    // reason for an empty result.
    in.ButtonCount = 2;
    in.ButtonsBuilt = false;
    EXPECT_TRUE(ComputeLayout(in).Buttons.empty());
}

TEST(FormLayout, StoredEdgesBeyondTheScreenComeBackInside) {
    const QSize screen(800, 600);
    // Each axis is handled separately and the size is kept. An edge beyond the screen comes back
    // to 32 pixels inside, 900 becoming 768, while one exactly at 800 stays.
    EXPECT_EQ(PlaceOnScreen({900, 700, 200, 300}, screen), (TRect32{768, 568, 200, 300}));
    EXPECT_EQ(PlaceOnScreen({800, 600, 200, 300}, screen), (TRect32{800, 600, 200, 300}));
    EXPECT_EQ(PlaceOnScreen({10, 700, 1, 1}, screen), (TRect32{10, 568, 1, 1}));
}

TEST(ClientSocketErrors, SocketErrorsGiveTheirEvent) {
    // The TLS link's socket errors, through the link's failure, to the session's event.
    using E = QAbstractSocket;
    // The flag tells whether the connection was already up when the error came. An empty result
    // means that no error event is raised.
    const auto kind = [](E::SocketError error, bool connected) {
        return TClientSocket::ErrorKind(TSecureLink::FailureOf(error), connected);
    };
    EXPECT_EQ(kind(E::ConnectionRefusedError, false), TSocketError::Connect);
    EXPECT_EQ(kind(E::HostNotFoundError, false), TSocketError::Connect);
    EXPECT_EQ(kind(E::NetworkError, true), TSocketError::Receive);
    EXPECT_EQ(kind(E::UnknownSocketError, true), TSocketError::General);
    // The server closing the connection is a disconnection, not an error.
    EXPECT_EQ(kind(E::RemoteHostClosedError, true), std::nullopt);
}

} // namespace
} // namespace ivok
