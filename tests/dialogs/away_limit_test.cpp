// SPDX-License-Identifier: GPL-2.0-or-later
// The away window keeps the newest text within the text window's capacity: the oldest lines
// go, in batches, and what stays is the end of what came, in order.
#include "away.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <string>

namespace ivok {
namespace {

int Length(const TFormAway& form) {
    return form.Memo->document()->characterCount() - 1;
}

TEST(AwayLimit, TheCapacityIsTheTextWindows) {
    TFormAway form;
    EXPECT_EQ(form.Capacity, 1048575);
}

TEST(AwayLimit, TheOldestLinesGoInBatchesAndTheNewestStayInOrder) {
    TFormAway form;
    form.Capacity = 2000;
    const int room = form.Capacity / 8;
    const int total = 600;
    int drops = 0;
    int before = 0;
    for (int i = 0; i < total; ++i) {
        form.AppendLine("12:00:00 <Qel> bob tells you: message " + std::to_string(i) + "  \r");
        const int length = Length(form);
        ASSERT_LE(length, form.Capacity) << i;
        if (length < before) {
            ++drops;
            // A drop frees a batch, not just the room for one line.
            EXPECT_LE(length, form.Capacity - room) << i;
        }
        before = length;
    }
    EXPECT_GT(drops, 1);
    const QStringList lines = form.Lines();
    ASSERT_LT(lines.size(), total);
    const int first = total - static_cast<int>(lines.size());
    for (int k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(lines[k], QString("12:00:00 <Qel> bob tells you: message %1").arg(first + k))
            << k;
    }
    form.hide();
}

TEST(AwayLimit, DroppedMessagesAreSaidInTheWindowUntilF6) {
    TFormAway form;
    form.Capacity = 2000;
    EXPECT_TRUE(form.DropNotice->isHidden());
    const int total = 300;
    for (int i = 0; i < total; ++i) {
        form.AppendLine("<Qel> bob tells you: message " + std::to_string(i));
    }
    const int dropped = total - static_cast<int>(form.Lines().size());
    ASSERT_GT(dropped, 0);
    EXPECT_EQ(form.DroppedMessages(), dropped);
    EXPECT_FALSE(form.DropNotice->isHidden());
    EXPECT_EQ(form.DropNotice->text(),
              QString("%1 older messages were dropped; all are in the session log").arg(dropped));

    form.FormKeyDown(TFormAway::kVK_F6);
    EXPECT_TRUE(form.DropNotice->isHidden());
    EXPECT_EQ(form.DroppedMessages(), 0);
    form.AppendLine("<Qel> bob tells you: again");
    EXPECT_TRUE(form.DropNotice->isHidden());
    form.hide();
}

} // namespace
} // namespace ivok
