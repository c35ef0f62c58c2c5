// SPDX-License-Identifier: GPL-2.0-or-later
// The away window keeps the newest text within the text window's capacity: the oldest lines
// go, in batches, and what stays is the end of what came, in order.
#include "away.h"

#include <gtest/gtest.h>
#include <string>

namespace ivok {
namespace {

int Length(const TFormAway& form) {
    return form.Memo->CharacterCount();
}

TEST(AwayLimit, TheCapacityIsTheTextWindows) {
    TFormAway form;
    EXPECT_EQ(form.Memo->Capacity, 1048575);
}

TEST(AwayLimit, TheOldestLinesGoInBatchesAndTheNewestStayInOrder) {
    TFormAway form;
    form.Memo->Capacity = 2000;
    const int room = form.Memo->Capacity / 8;
    const int total = 600;
    int drops = 0;
    int before = 0;
    for (int i = 0; i < total; ++i) {
        form.AppendLine("12:00:00 <Qel> bob tells you: message " + std::to_string(i) + "  \r");
        const int length = Length(form);
        ASSERT_LE(length, form.Memo->Capacity) << i;
        if (length < before) {
            ++drops;
            // A drop frees a batch, not just the room for one line.
            EXPECT_LE(length, form.Memo->Capacity - room) << i;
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
    form.Memo->Capacity = 2000;
    EXPECT_FALSE(form.Memo->ShowsDropNotice());
    const int total = 300;
    for (int i = 0; i < total; ++i) {
        form.AppendLine("<Qel> bob tells you: message " + std::to_string(i));
    }
    const int dropped = total - static_cast<int>(form.Lines().size());
    ASSERT_GT(dropped, 0);
    EXPECT_EQ(form.DroppedMessages(), dropped);
    // The first line says it, before the messages kept.
    EXPECT_TRUE(form.Memo->ShowsDropNotice());
    EXPECT_EQ(form.Memo->LineText(0), QString("%1 older messages were dropped").arg(dropped));
    EXPECT_EQ(form.Memo->LineText(1), QString("<Qel> bob tells you: message %1").arg(dropped));

    form.FormKeyDown(TFormAway::kVK_F6);
    EXPECT_FALSE(form.Memo->ShowsDropNotice());
    EXPECT_EQ(form.DroppedMessages(), 0);
    form.AppendLine("<Qel> bob tells you: again");
    EXPECT_FALSE(form.Memo->ShowsDropNotice());
    EXPECT_EQ(form.Memo->LineText(0), "<Qel> bob tells you: again");
    form.hide();
}

} // namespace
} // namespace ivok
