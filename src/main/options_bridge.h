// Joins the options dialog to the main window: ShowOptions runs it, its sound commands go to
// the notification sound, and its "Move others windows" box sets the lock panel at once.
#pragma once

namespace ivok {

class TFormIVOK;
class TFormOptions;

void ConnectOptionsDialog(TFormIVOK& window, TFormOptions& options);

} // namespace ivok
