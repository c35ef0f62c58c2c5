// SPDX-License-Identifier: GPL-2.0-or-later
// Joins the options dialog to the main window: ShowOptions runs it, its sound commands go to
// the notification sound, and its "Move others windows" box sets the lock panel at once.
#pragma once

#include "settings.h"

#include <memory>

namespace ivok {

class TFormIVOK;
class TFormName;
class TFormNB;
class TFormOptions;
class TFormOptionsInsert;

void ConnectOptionsDialog(TFormIVOK& window, TFormOptions& options);

// The program's options dialog, made the first time the user asks for it: building its five
// pages is the largest part of start-up otherwise, and nothing shows of it before. It is made
// as it would have been at start-up (the same hand-over copy of the preferences, the same
// prompt, insert choice and button editor) and then lives until the program ends.
class TOptionsOnDemand {
public:
    TOptionsOnDemand(TFormIVOK& window, TFormName& name, TFormOptionsInsert& insert,
                     TFormNB& editor);
    ~TOptionsOnDemand();
    TOptionsOnDemand(const TOptionsOnDemand&) = delete;
    TOptionsOnDemand& operator=(const TOptionsOnDemand&) = delete;

    // The dialog, made now when it does not exist yet.
    TFormOptions& Dialog();
    bool IsMade() const { return Options != nullptr; }

private:
    TFormIVOK& Window;
    TFormName& Name;
    TFormOptionsInsert& Insert;
    TFormNB& Editor;
    TMainParam HandOver; // the dialog's own copy of the preferences, taken at start-up
    std::unique_ptr<TFormOptions> Options;
};

} // namespace ivok
