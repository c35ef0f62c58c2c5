// SPDX-License-Identifier: GPL-2.0-or-later
// TFormIVOK: creation, showing, layout, closing, the tray icon, the clock and the options hook.
#include "ivok.h"

#include "net_loader.h"

#include "address_opener.h"
#include "away.h"
#include "close_steps.h"
#include "font_registration.h"
#include "form_layout.h"
#include "key_preview.h"
#include "message_box.h"
#include "name.h"
#include "select.h"
#include "speech.h"
#include "system_signals.h"
#include "text_links.h"
#include "tray_icon.h"
#include "virtual_keys.h"
#include "widget_text.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <array>
#include <exception>

namespace ivok {

namespace {

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

// The longest the showing's work waits for the display to say the window is on screen: a
// window mapped under another one may never be told.
constexpr int kExposeWaitMs = 500;

// Runs a call once, just after the window's first exposure (which paints it), or after
// kExposeWaitMs when none comes; `context` going away drops it.
class TExposeWait : public QObject {
public:
    TExposeWait(QWindow* window, QObject* context, std::function<void()> then)
        : QObject(window), Context(context), Then(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(kExposeWaitMs, this, [this] { Fire(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            Fire(); // queued: the exposure is handled (painted) first
        }
        return false;
    }

private:
    void Fire() {
        if (Fired) {
            return;
        }
        Fired = true;
        if (Context != nullptr) {
            QMetaObject::invokeMethod(Context, std::move(Then), Qt::QueuedConnection);
        }
        deleteLater();
    }

    QPointer<QObject> Context;
    std::function<void()> Then;
    bool Fired = false;
};

} // namespace

TFormIVOK::TFormIVOK(std::string programDirectory, QWidget* parent)
    : QWidget(parent), ProgramDir(std::move(programDirectory)) {
    setObjectName("FormIVOK");
    // 1. The window sees keys before the focused control.
    KeyPreview = new TKeyPreview(this);
    KeyPreview->OnKeyDown = [this](const QKeyEvent& event) {
        if (SpeechKey(event) || FindKey(event)) {
            return;
        }
        FormKeyDown(VirtualKeyCode(event), event.modifiers());
    };
    KeyPreview->OnWheel = [this](const QWheelEvent& event) {
        FormMouseWheel(event.angleDelta().y());
    };
    // 2. The program directory and the settings file. A settings or key file that cannot be
    // used is told now, before anything is read from it.
    SettingsFile.OpenSettings(ProgramDir);
    for (const TFileProblem& problem : SettingsFile.CheckFiles()) {
        ShowMessageBox(this, {problem.Warning ? "IVOK Warning :" : "IVOK Error :", problem.Text,
                              problem.Warning ? TMsgIcon::Warning : TMsgIcon::Error});
    }
    Store = std::make_unique<TSettingsStore>(SettingsFile);
    ClientSocket = new TClientSocket(this);
    // A log spool left by a run that crashed goes before this run makes its own.
    RemoveLeftoverLogSpools(LogSpoolFolder());
    // The core speaks to the window and the socket through the relay, which lets it handle
    // received text on a thread of its own.
    Relay = std::make_unique<TCoreRelay>(*this, *ClientSocket, *this);
    CoreState = std::make_unique<ClientCore>(*Relay, *Relay, *Store, ProgramDir);
    Relay->Attach(*CoreState);
    // 3. The OS version text.
    Os = ReadOsVersion();
    // 4. VT100.FON, when the program directory holds it.
    Fonts = std::make_unique<TFontRegistration>();
    Fonts->Register(ProgramDir);
    // 5. The tray icon, shown only when the window hides into it.
    TrayIcon = new TTrayIcon(QIcon(), this);
    connect(TrayIcon, &TTrayIcon::LeftButtonDown, this, [this] { FormTaskIcon(); });

    CreateControls();
    CreateMenus();
    ConnectSocket();
    SetUpPresence();

    // 6. The preferences, the default session and its style, and the hand-over set.
    TCoreUse core = Core();
    core->LoadSettings();
    ReloadSpeechSettings();
    ReloadHighlightRules();
    // 7. TextIn.
    TextIn->SetBackground(core->Style().Background);
    TextIn->setEnabled(false);
    TextIn->SetFontName(core->Style().Font);
    // 8. The input line was made by CreateControls, disabled until connected.
    // 9. Placement.
    const TRect32 place = PlaceOnScreen(core->MainParam().PositionIVOK, ScreenSize());
    setMinimumSize(kMinimumClientWidth, kMinimumClientHeight);
    move(place.Left, place.Top);
    resize(std::max(place.Width, 1), std::max(place.Height, 1));
    // 10. Caption.
    Caption = core->MainParam().Title.empty() ? QString::fromLatin1(kCaption)
                                              : ToQString(core->MainParam().Title);
    setWindowTitle(Caption);
    // 11. The receive and pending buffers start empty in the core.
    // 12. The status bar.
    StatusBar->setVisible(core->MainParam().ShowStatus);
    // 13. The notification sound.
    core->OpenNotificationSound();
    // 14. Lock panel.
    StatusBar->SetPanel(kPanelLock, core->MainParam().MoveAllWin ? "Lock" : "Unlock");
    // 15. The clock.
    TimerH->start();
    TimerHTimer();
    FormResize();
    Relay->StartReading();
}

TFormIVOK::~TFormIVOK() {
    // Nothing runs the core behind the window's back once it is being taken down.
    Relay->StopReading();
    // The controls outlive the core while the window is taken down: no more input reaches it.
    KeyPreview->OnKeyDown = nullptr;
    KeyPreview->OnWheel = nullptr;
    disconnect(TextSend, nullptr, this, nullptr);
    disconnect(TextIn, nullptr, this, nullptr);
    TextIn->OnBatchEnd = nullptr;
    ClientSocket->OnConnecting = nullptr;
    ClientSocket->OnConnect = nullptr;
    ClientSocket->OnRead = nullptr;
    ClientSocket->OnError = nullptr;
    ClientSocket->OnDisconnect = nullptr;
    ClientSocket->OnTlsRefused = nullptr;
    ClientSocket->Close();
    Core()->ReconnectTimer = nullptr;
}

void TFormIVOK::CreateControls() {
    TextIn = new TTextIn(this);
    connect(TextIn, &TTextIn::MouseUp, this,
            [this](Qt::MouseButton button, QPoint pos) { TextInMouseUp(button, pos); });
    connect(TextIn, &TTextIn::TypingKey, this,
            [this](QKeyEvent* event) { TextSend->TypeKey(event); });
    // The lines a full window drops belong to the session log: the append that drops them
    // hands them back to the core, so the window need not keep them.
    TextIn->SetDroppedLinesGo(TTextIn::TDroppedGo::HandedBack);
    TextIn->OnBatchEnd = [this] {
        if (UsersFillPending) {
            FillUsers();
        } else if (UsersPaintPending) {
            ListBoxMC->viewport()->update();
        }
        UsersPaintPending = false;
    };
    // Web addresses open through the same checks as "Open URL".
    connect(new TTextLinks(*TextIn), &TTextLinks::LinkClicked, this,
            [](const QString& address) { OpenAddress(FromQString(address)); });
    ReadMarker = new TTextMarker(*TextIn);
    FindBar = new TFindBar(*TextIn, this);
    connect(FindBar, &TFindBar::Closed, this, [this] {
        FormResize();
        TextSend->setFocus();
    });
    TextSend = new TInputLine(this);
    connect(TextSend, &QPlainTextEdit::textChanged, this, [this] { TextSendChange(); });
    connect(TextSend, &TInputLine::FocusGained, this, [this] { TextSendEnter(); });
    ListBoxMC = new TListBoxMC(this);
    // The list draws its rows in the look it was last given with them.
    ListBoxMC->AwaySource = [this] { return Users.Away; };
    ListBoxMC->StyleSource = [this]() -> const TStyleParam& { return Users.Style; };
    connect(ListBoxMC, &TListBoxMC::MouseUp, this,
            [this](Qt::MouseButton button, QPoint pos) { ListBoxMCMouseUp(button, pos); });
    StatusBar = new TStatusBar(this);
    connect(StatusBar, &TStatusBar::MouseDown, this,
            [this](Qt::MouseButtons buttons) { StatusBarMouseDown(buttons); });

    TimerKA = new QTimer(this);
    TimerKA->setObjectName("TimerKA");
    connect(TimerKA, &QTimer::timeout, this,
            [this] { Guarded([this] { Core()->TimerKATimer(); }); });
    TimerH = new QTimer(this);
    TimerH->setObjectName("TimerH");
    TimerH->setInterval(1000);
    connect(TimerH, &QTimer::timeout, this, [this] { TimerHTimer(); });
    TimerQuiet = new QTimer(this);
    TimerQuiet->setObjectName("TimerQuiet");
    TimerQuiet->setSingleShot(true);
    connect(TimerQuiet, &QTimer::timeout, this, [this] {
        GuardedInBatch([this] {
            // Text already read but not yet handled means the server spoke.
            Relay->HandleQueuedReads();
            Core()->ServerQuiet();
        });
    });
    TimerReconnect = new QTimer(this);
    TimerReconnect->setObjectName("TimerReconnect");
    TimerReconnect->setSingleShot(true);
    // A wait of minutes need not wake the machine to the millisecond.
    TimerReconnect->setTimerType(Qt::CoarseTimer);
    connect(TimerReconnect, &QTimer::timeout, this,
            [this] { GuardedInBatch([this] { Core()->ReconnectDue(); }); });
}

void TFormIVOK::SetReconnectTimer(std::optional<TMillis> delayMs) {
    if (!delayMs) {
        TimerReconnect->stop();
        return;
    }
    TimerReconnect->start(static_cast<int>(*delayMs));
    // A network that comes back ends the wait at once, where the system tells of it.
    if (!NetworkWatched) {
        NetworkWatched = true;
        if (const TNetModule* module = NetModule()) {
            module->WatchNetwork(this,
                                 [this] { GuardedInBatch([this] { Core()->ReconnectDue(); }); });
        }
    }
}

void TFormIVOK::CreateMenus() {
    PopupUser = new QMenu(this);
    PopupUser->setObjectName("PopupUser");
    const auto add = [this](QMenu* menu, const char* name, const char* caption,
                            TUserCommand command) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, command] { UserMenuClick(command); });
    };
    add(PopupUser, "Beep", "Beep...", TUserCommand::Beep);
    add(PopupUser, "Finger", "Finger ...", TUserCommand::Finger);
    add(PopupUser, "Kick", "Kick ...", TUserCommand::Kick);
    QMenu* crypt = PopupUser->addMenu(QStringLiteral("Crypt ..."));
    crypt->setObjectName("CryptMenu");
    crypt->menuAction()->setObjectName("Crypt");
    add(crypt, "C_NoCrypt", "Normal", TUserCommand::NoCrypt);
    add(crypt, "C_None", "None", TUserCommand::None);
    add(crypt, "C_Sleep", "Sleep", TUserCommand::Sleep);
    add(crypt, "C_Crazy", "Crazy", TUserCommand::Crazy);
    add(crypt, "C_Shuffle", "Shuffle", TUserCommand::Shuffle);
    add(crypt, "C_Vowel", "Vowel", TUserCommand::Vowel);
    add(crypt, "C_Baillon", "Baillon", TUserCommand::Baillon);

    PopupTextInCmd = new QMenu(this);
    PopupTextInCmd->setObjectName("PopupTextInCmd");
    QAction* copy = PopupTextInCmd->addAction(QStringLiteral("Copy"));
    copy->setObjectName("PopupCmdCopy");
    connect(copy, &QAction::triggered, this, [this] { PopupCmdCopyClick(); });
    QAction* open = PopupTextInCmd->addAction(QStringLiteral("Open URL"));
    open->setObjectName("PopupCmdOpenURL");
    connect(open, &QAction::triggered, this, [this] { PopupCmdOpenURLClick(); });

    // A menu closed without a command must not hold back the text window: every closing sets
    // the state back to none (a chosen command does so too, just after).
    for (QMenu* menu : {PopupUser, PopupTextInCmd}) {
        connect(menu, &QMenu::aboutToHide, this, [this] { Menus.Close(); });
    }
}

void TFormIVOK::ConnectSocket() {
    ClientSocket->OnConnecting = [this] { Guarded([this] { Core()->ClientSocketConnecting(); }); };
    ClientSocket->OnConnect = [this] { Guarded([this] { Core()->ClientSocketConnect(); }); };
    ClientSocket->OnRead = [this] { SocketReadEvent(ReadEventBytes); };
    ClientSocket->OnError = [this](TSocketError kind) {
        SocketReadEvent(0); // what arrived before the error is shown first
        GuardedInBatch([this, kind] { Core()->ClientSocketError(kind); });
    };
    ClientSocket->OnDisconnect = [this] {
        SocketReadEvent(0); // the last lines (a kick message) come before the disconnection
        GuardedInBatch([this] { Core()->ServerClosed(); });
    };
    ClientSocket->OnTlsRefused = [this](const TTlsRefusal& refusal) {
        GuardedInBatch([this, &refusal] { Core()->TlsRefused(refusal); });
    };
    Core()->ReconnectTimer = [this](std::optional<TMillis> delayMs) {
        Relay->OnWindow([this, delayMs] { SetReconnectTimer(delayMs); });
    };
    Relay->ApplyFrame = [this](const std::function<void()>& apply) { GuardedInBatch(apply); };
    Relay->ShowError = [this](std::exception_ptr error) {
        Guarded([error] { std::rethrow_exception(error); });
    };
    Relay->ReadMore = [this] { ClientSocket->PostRead(); };
}

void TFormIVOK::GuardedInBatch(const std::function<void()>& handler) {
    // Lines the handler shows (held ones, the window's own words) are laid out, scrolled to and
    // told to assistive tools as a read's lines are.
    TextIn->BeginBatch();
    Guarded(handler);
    TextIn->EndBatch();
}

void TFormIVOK::SocketReadEvent(std::size_t limit) {
    if (!ClientSocket->HasWaiting() && limit == 0) {
        return;
    }
    // Bytes read while the core's close or open is on its way belong to no connection it
    // knows; the read starts again once the socket has it.
    if (!Relay->ConnectionSettled()) {
        return;
    }
    // Every line handled here goes into one edit block: one layout and paint per event.
    TextIn->BeginBatch();
    ClientSocket->LimitReads(limit);
    bool full = false;
    Guarded([this, limit, &full] {
        for (;;) {
            // The reading thread is not given more than it can take: the rest waits in the
            // socket, and is read when it has made room. All of it at the connection's end.
            const std::size_t room = limit == 0 ? kReadMax : Relay->ReadRoom();
            if (room == 0) {
                full = true;
                break;
            }
            std::string bytes(std::min(room, kReadMax), '\0');
            const std::size_t count = ClientSocket->Read(bytes.data(), bytes.size());
            if (count == 0) {
                break;
            }
            bytes.resize(count);
            Relay->TakeRead(std::move(bytes));
        }
        if (limit == 0) {
            Relay->HandleQueuedReads();
        }
    });
    ClientSocket->LimitReads(0);
    TextIn->EndBatch();
    // More waiting: read it in a later event, after the keys typed meanwhile.
    if (limit > 0 && !full && ClientSocket->HasWaiting()) {
        ClientSocket->PostRead();
    }
}

void TFormIVOK::SetDialogs(TFormSelection* selection, TFormName* name, TFormAway* away) {
    FormSelection = selection;
    FormName = name;
    FormAway = away;
    if (FormAway != nullptr) {
        FormAway->PlaceFrom(Core()->MainParam().PositionAway);
        FormAway->SetLookSource([this]() -> const TStyleParam& { return Core()->Style(); },
                                [this] { return Core()->Away(); });
        // Ctrl+Tab there goes on round the panes (see eventFilter).
        FormAway->Memo->installEventFilter(this);
        connect(FormAway, &TFormAway::ActivateMainWindow, this, [this] {
            // Escape may have minimised it (no notification area): bring it back from there.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            activateWindow();
        });
    }
}

void TFormIVOK::Guarded(const std::function<void()>& handler) {
    RunGuarded(handler, [this](const TMessage& error) {
        TBatchPause pause(*TextIn);
        ShowMessageBox(this, error);
    });
}

void TFormIVOK::StartSession(const std::string& sectionName) {
    Guarded([this, &sectionName] { Core()->RunSession(sectionName); });
}

// --- showing ---

void TFormIVOK::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Core()->MainWindowShown(isVisible());
    if (!event->spontaneous()) {
        // After the window is on screen: the picker or the connection may run their own loops,
        // and a dialog built then (the options on a first start) does not hold up its first
        // paint.
        QWindow* window = windowHandle();
        if (window == nullptr || window->isExposed() || isMinimized() ||
            testAttribute(Qt::WA_DontShowOnScreen)) {
            QMetaObject::invokeMethod(
                this, [this] { FormShow(); }, Qt::QueuedConnection);
        } else {
            new TExposeWait(window, this, [this] { FormShow(); });
        }
    }
}

void TFormIVOK::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (CoreState != nullptr) {
        CoreState->MainWindowShown(isVisible());
    }
}

void TFormIVOK::FormShow() {
    if (!TrayRestoreMark) {
        TCoreUse core = Core();
        if (FirstShowing) {
            const std::function<void()> first = std::move(FirstShowing);
            FirstShowing = nullptr;
            first();
        } else if (core->MainParam().Autorun) {
            StartSession(core->MainParam().DefaultConfiguration);
        } else {
            const std::optional<std::string> chosen = PickSession();
            if (!chosen) {
                EndProgram();
                return;
            }
            StartSession("C_" + *chosen);
        }
    }
    TrayRestoreMark = false;
    TrayIcon->Remove();
    SetEscapedAway(false);
}

void TFormIVOK::FormTaskIcon() {
    if (isVisible()) {
        // Minimised rather than hidden (no notification area): there is no showing to run.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    TrayRestoreMark = true;
    show();
    raise();
    activateWindow();
}

void TFormIVOK::HideToTray() {
    Guarded([this] { Core()->EscapeAway(); });
    lower();
    const bool tray = TTrayIcon::Available();
    SetEscapedAway(true);
    StatusBar->SetPanel(TStatusBar::kSparePanel, QStringLiteral("Away"));
    if (SpeechPrefs.Lines != TSpeakLines::Never) {
        Speech().SayNow(tray ? QStringLiteral("Away, IVOK hidden in the notification area")
                             : QStringLiteral("Away, IVOK minimised"));
    }
    if (tray) {
        hide();
        TrayIcon->Add();
    } else {
        // Hidden with no icon to click, the window could never come back.
        showMinimized();
    }
}

void TFormIVOK::SetEscapedAway(bool away) {
    if (away == EscapedAwayMark) {
        return;
    }
    EscapedAwayMark = away;
    if (!away) {
        StatusBar->SetPanel(TStatusBar::kSparePanel, QString());
    }
    ShowTitle();
}

void TFormIVOK::ShowTitle() {
    setWindowTitle(EscapedAwayMark ? Caption + QStringLiteral(" - Away") : Caption);
    // The new title is the window's name: a screen reader on it hears it changed.
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

void TFormIVOK::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::ActivationChange || type == QEvent::WindowStateChange) &&
        EscapedAwayMark && isVisible() && !isMinimized() && isActiveWindow()) {
        SetEscapedAway(false);
    }
    if (type == QEvent::ActivationChange) {
        NoticeActivation();
    }
}

bool TFormIVOK::focusNextPrevChild(bool /*next*/) {
    return false;
}

void TFormIVOK::Reconnect() {
    Guarded([this] { Core()->Reconnect(); });
}

// --- layout ---

void TFormIVOK::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TFormIVOK::FormResize() {
    const TCoreUse core = Core();
    TLayoutInput in;
    in.Client = size();
    in.InputHeight = TextSend->height();
    in.StatusHeight = StatusBar->height();
    in.ListWidth = ListBoxMC->width();
    in.TextInFrame = TextIn->frameWidth();
    in.ShowStatus = core->MainParam().ShowStatus;
    in.ShowList = core->MainParam().LoginWin;
    in.ButtonBar = core->Style().Buttons;
    in.ButtonsBuilt = core->ButtonsBuilt();
    in.ButtonCount = static_cast<int>(SpeedButtons.size());
    const TLayout layout = ComputeLayout(in);

    StatusBar->setVisible(layout.StatusVisible);
    // The clock ticks only while it can be seen: a hidden status bar wakes nothing each second.
    if (layout.StatusVisible != TimerH->isActive()) {
        if (layout.StatusVisible) {
            TimerH->start();
            TimerHTimer();
        } else {
            TimerH->stop();
        }
    }
    ListBoxMC->setVisible(layout.ListVisible);
    Core()->UsersListShown(layout.ListVisible);
    QRect textRect = layout.TextIn;
    if (FindBar->isVisible()) {
        // The find bar takes the bottom of the text window's place.
        const int barHeight = FindBar->HeightFor(textRect.width());
        textRect.setHeight(std::max(1, textRect.height() - barHeight));
        FindBar->setGeometry(textRect.left(), textRect.bottom() + 1, textRect.width(), barHeight);
    }
    TextIn->setGeometry(textRect);
    TextSend->setGeometry(layout.Input);
    ListBoxMC->setGeometry(layout.List);
    StatusBar->setGeometry(layout.Status);
    for (std::size_t i = 0; i < layout.Buttons.size() && i < SpeedButtons.size(); ++i) {
        SpeedButtons[i]->setGeometry(layout.Buttons[i]);
    }
}

// --- closing ---

void TFormIVOK::closeEvent(QCloseEvent* event) {
    Guarded([this] { FormClose(); });
    event->accept();
    EndProgram();
}

void TFormIVOK::FormClose() {
    TCoreUse core = Core();
    // Every step runs, whatever the one before it did: a settings file that cannot be written
    // must not cost the session log.
    const std::vector<TCloseStep> steps = {
        // The positions, through a handle of their own on the settings file.
        {"Window positions not saved",
         [this, &core] {
             TSettings positions;
             positions.OpenSettings(ProgramDir);
             const QRect frame = frameGeometry();
             const TRect32 main{frame.left(), frame.top(), height(), width()};
             const TRect32 away =
                 FormAway != nullptr ? FormAway->Position() : core->MainParam().PositionAway;
             positions.WritePositions(main, away);
         }},
        // The log when due, then the roster.
        {"Session log not saved", [&core] { core->FormClose(); }},
        {"Preferences not saved", [&core] { core->SavePreferences(); }},
        {"Font not withdrawn", [this] { Fonts->Withdraw(); }},
    };
    const std::vector<std::string> failures = RunCloseSteps(steps);
    if (!failures.empty()) {
        std::string text;
        for (const std::string& failure : failures) {
            text += (text.empty() ? "" : "\n\n") + failure;
        }
        TBatchPause pause(*TextIn);
        ShowStandardError(this, ToQString(text));
    }
}

void TFormIVOK::EndProgram() {
    emit EndProgramRequested();
}

// --- status bar, clock, options ---

void TFormIVOK::TimerHTimer() {
    const QTime now = QTime::currentTime();
    StatusBar->SetPanel(4, ClockText(now.hour(), now.minute(), now.second()));
    // The countdown of a reconnect wait rides on the clock's tick, and only while it is seen.
    if (isVisible() && !isMinimized()) {
        if (const std::optional<std::string> wait = Core()->ReconnectStatus()) {
            StatusBar->SetPanel(kPanelServer, ToQString(*wait));
        }
    }
}

void TFormIVOK::StatusBarMouseDown(Qt::MouseButtons buttons) {
    if (buttons & Qt::RightButton) {
        ShowOptions();
    }
}

void TFormIVOK::ShowOptions() {
    TCoreUse core = Core();
    core->FillHandOver();
    if (!RunOptionsDialog) {
        return;
    }
    TOptionsHandOver handOver = core->HandOver();
    bool ok = false;
    {
        TBatchPause pause(*TextIn);
        ok = RunOptionsDialog(handOver);
    }
    if (!ok) {
        return;
    }
    Guarded([&core, &handOver] { core->ApplyOptions(handOver.Main); });
    ReloadSpeechSettings();
    ReloadHighlightRules();
}

// --- menus ---

void TFormIVOK::UserMenuClick(TUserCommand command) {
    Guarded([this, command] { Core()->SendUserCommand(command, Menus.Target()); });
    Menus.Close();
}

void TFormIVOK::ListBoxMCMouseUp(Qt::MouseButton button, QPoint pos) {
    if (button != Qt::LeftButton) {
        return;
    }
    const QList<QListWidgetItem*> selected = ListBoxMC->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const QString row = selected.first()->text();
    std::string login = FromQString(row.left(std::max<qsizetype>(0, row.size() - 2)));
    if (login.empty()) {
        return;
    }
    Menus.OpenOnUser(pmUserFromList, std::move(login));
    PopupUser->popup(
        QPoint(x() + ListBoxMC->x() + pos.x() + 16, y() + ListBoxMC->y() + pos.y() + 16));
}

} // namespace ivok
