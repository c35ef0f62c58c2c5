// SPDX-License-Identifier: GPL-2.0-or-later
// The one-line prompt: a name, a new name, or the login password (shown as "#"). Created once
// and reused: whatever a caller does not set keeps the value the last caller left.
#pragma once

#include "modal_result.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QStyle;

namespace ivok {

class TFormName : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 40;

    explicit TFormName(QWidget* parent = nullptr);
    ~TFormName() override;

    // Texts are Windows-1252.
    void SetCaption(const std::string& caption);
    void SetText(const std::string& text);
    std::string Text() const;

    // '#' shows every typed character as "#"; 0 shows the text as typed.
    void SetPasswordChar(char passwordChar);
    char PasswordChar() const { return PassChar; }

    void SetOkHint(const std::string& hint);
    void SetCancelHint(const std::string& hint);
    // Whether the Ok button shows its hint. Once off, the hint stays hidden until switched on.
    void SetOkHintsShown(bool shown);
    bool OkHintsShown() const { return OkShowHint; }

    // Puts the dialog in the middle of `caller`'s frame (integer division, as the callers do).
    static QPoint CentredPosition(const QRect& caller, const QSize& dialog);
    void CentreOver(const QWidget* caller);

    // The callers' settings, each centred over `over` (nothing moves when it is null).
    // New session or style: `caption` ("Session name :", "Style name :"), text emptied, typed
    // text shown, the Ok hint `okHint` and the Cancel hint "Cancel operation".
    void PrepareNewName(const std::string& caption, const std::string& okHint, const QWidget* over);
    // Rename: "New name :", the current name, typed text shown, the Ok hint switched off.
    void PrepareRename(const std::string& currentName, const QWidget* over);
    // The login password: `caption`, text emptied, "#" for every character, hints "Validate"
    // and "Cancel"; runs the dialog. The typed text on OK (the "#" is then switched off again),
    // nothing on Cancel.
    std::optional<std::string> AskPassword(const std::string& caption, const QWidget* over);

    void done(int result) override;
    void reject() override { done(mrCancel); }
    void accept() override { done(mrOk); }

    QLineEdit* Name = nullptr;
    QPushButton* ButtonOk = nullptr;     // "Ok", default
    QPushButton* ButtonCancel = nullptr; // "Cancel"

private:
    void UpdateOkToolTip();

    std::unique_ptr<QStyle> HashStyle; // makes the password character "#"
    char PassChar = 0;
    std::string OkHint = "Validate password";
    bool OkShowHint = true;
};

} // namespace ivok
