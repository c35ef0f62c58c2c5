// SPDX-License-Identifier: GPL-2.0-or-later
// TFormIVOK's desktop notifications, the users pane's last-spoken times and going away when
// idle: the window hands lines, keys and the clock to the core's rules and applies what they
// answer.
#include "ivok.h"

#include "notifications.h"
#include "widget_text.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <chrono>

namespace ivok {
namespace {

// Sees every key and pointer event of the program, for the idle time.
class TIdleWatch : public QObject {
public:
    explicit TIdleWatch(TFormIVOK* form) : QObject(form), Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            Form->IdleInput(true);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            Form->IdleInput(false);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFormIVOK* Form;
};

// How often the idle time and the users' silences are looked at.
constexpr int kIdleTickMs = 10 * 1000;

} // namespace

void TFormIVOK::SetUpPresence() {
    Notices = new TNotifications(TrayIcon, this);
    Notices->OnClicked = [this](const std::string& sender) { TellFromNotification(sender); };
    ListBoxMC->SilenceSource = [this](const QString& login) -> std::optional<std::int64_t> {
        const std::optional<std::int64_t> spoke = Spoken.LastSpoke(FromQString(login));
        if (!spoke) {
            return std::nullopt;
        }
        return Now() - *spoke;
    };
    TimerIdle = new QTimer(this);
    TimerIdle->setObjectName(QStringLiteral("TimerIdle"));
    TimerIdle->setInterval(kIdleTickMs);
    connect(TimerIdle, &QTimer::timeout, this, [this] { IdleTick(); });
    TimerIdle->start();
    qApp->installEventFilter(new TIdleWatch(this));
}

std::int64_t TFormIVOK::Now() const {
    if (Clock) {
        return Clock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TFormIVOK::ReloadPresenceSettings() {
    ReadNotifyParam(SettingsFile, Notices->Prefs);
    ReadPresenceParam(SettingsFile, PresencePrefs);
    Idle.Configure(PresencePrefs.IdleAway, PresencePrefs.IdleMinutes, Now());
    if (ListBoxMC->SortBySpoken() != PresencePrefs.SortBySpoken) {
        ListBoxMC->SetSortBySpoken(PresencePrefs.SortBySpoken);
    }
}

const TNotifyParam& TFormIVOK::NotifySettings() const {
    return Notices->Prefs;
}

bool TFormIVOK::Attending() const {
    return isVisible() && !isMinimized() && isActiveWindow();
}

void TFormIVOK::NoticeIncoming(std::string_view text, int category) {
    const auto textCategory = static_cast<TextCategory>(category);
    if (const TSpokenLine spoken = ReadSpokenLine(text, textCategory);
        spoken.Kind != TSpokenKind::None) {
        Spoken.Spoke(spoken.Sender, Now());
        // Inside a read, once when its lines are in: the speaker moves up, or the silences
        // are drawn again.
        if (TextIn->InBatch()) {
            (PresencePrefs.SortBySpoken ? UsersFillPending : UsersPaintPending) = true;
        } else if (PresencePrefs.SortBySpoken) {
            FillUsers();
        } else {
            ListBoxMC->viewport()->update();
        }
    }
    Notices->Line(text, textCategory, Attending());
}

void TFormIVOK::NoticeActivation() {
    if (Notices != nullptr && Attending()) {
        Notices->Reset();
    }
}

void TFormIVOK::TellFromNotification(const std::string& sender) {
    FormTaskIcon();
    const std::string tell = "tell " + sender + " ";
    SetInput(tell, tell.size());
    TextSend->setFocus();
}

void TFormIVOK::IdleInput(bool key) {
    if (Idle.Input(Now(), key, Core()->Away()) == TIdleStep::ComeBack) {
        Guarded([this] { Core()->SendAway(false); });
    }
    if (key && IdleAwayShown) {
        IdleAwayShown = false;
        if (!EscapedAwayMark) {
            StatusBar->SetPanel(TStatusBar::kSparePanel, QString());
        }
    }
}

void TFormIVOK::IdleTick() {
    TIdleMoment moment;
    moment.Now = Now();
    moment.LoggedIn = Core()->LoggedIn();
    moment.Away = Core()->Away();
    moment.Attending = Attending();
    moment.Typing = !InputText().empty();
    if (Idle.Tick(moment) == TIdleStep::GoAway) {
        Guarded([this] { Core()->SendAway(true); });
        IdleAwayShown = true;
        StatusBar->SetPanel(TStatusBar::kSparePanel, QStringLiteral("Away"));
    }
    // Silences grow with the clock: the faded names and times are drawn again.
    ListBoxMC->viewport()->update();
}

} // namespace ivok
