/*
 * Implements tooles' static helpers on top of the platform services, the key window and Qt. Two
 * guarded pointers at file scope hold overlays: g_textHUD lets showHUDWithText keep one timed text
 * overlay at a time, and g_hud is the overlay that showHUD creates and removeHUD hides after a
 * delay. ShowNetworkError and judgeFirstTime keep their state in the settings store, so it
 * survives restarts. The other helpers hold no state: text checks, date texts, a truncating number
 * formatter, an image fill, Base64 and an en0 IPv4 lookup through getifaddrs.
 */
#include "Tools/tooles.h"

#include "Platform/Clock.h"
#include "Platform/Services.h"
#include "Platform/SettingsStore.h"
#include "Platform/StoreKeys.h"
#include "Platform/UrlOpener.h"
#include "Request/StationCodec.h"
#include "Ui/AlertView.h"
#include "Ui/ProgressHUD.h"
#include "Ui/TableView.h"
#include "Ui/Toast.h"
#include "Ui/Window.h"

#include <QByteArray>
#include <QLocale>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QSequentialAnimationGroup>
#include <QStringDecoder>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cmath>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string>
#include <vector>

namespace {

// The network alert shows at most once in this many milliseconds.
constexpr qint64 kNetworkAlertIntervalMs = 3000;

// The timed text overlay now up: while it shows, a second text is dropped, not queued. It is gone once it starts
// to fade (its time is up) or is deleted with its window.
QPointer<ProgressHUD> g_textHUD;
// The overlay of showHUD / showTextHUD, until removeHUD gives it up.
QPointer<ProgressHUD> g_hud;

// Overlays go on the key window's content area; with no key window the callers show nothing.
QWidget* overlayHost() {
    Window* window = Window::keyWindow();
    return window ? window->contentArea() : nullptr;
}

// Walks the interface list for IPv4 entries named en0. With last true each match overwrites found,
// so the final one wins; with false the first is kept. Gives nullopt when the list cannot be read
// or nothing matches.
std::optional<QString> ipv4OfEn0(bool last, bool skipLoopback) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    std::optional<QString> found;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Entries without an address or of another family are skipped before the cast below, which
        // only holds for AF_INET.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || qstrcmp(entry->ifa_name, "en0") != 0)
            continue;
        if (skipLoopback && (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        // INET_ADDRSTRLEN fits the longest dotted quad and its terminator.
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (!inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            continue;
        found = QString::fromLatin1(text);
        if (!last)
            break;
    }
    // Reached after the loop ends or breaks early, so the list is freed whenever getifaddrs
    // succeeded.
    freeifaddrs(list);
    return found;
}

// Compares code units directly, so letters and digits of other scripts are rejected.
bool isAsciiLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Leading hexadecimal digits of an upper-case pair; a pair that does not begin with one reads as 0.
int hexPairValue(QStringView pair) {
    // Example: "1A" gives 1 * 16 + 10 = 26, "G5" stops at once and gives 0, "5G" gives 5.
    // Lower-case digits also stop it, so callers upper-case first.
    int value = 0;
    for (QChar c : pair) {
        const char16_t u = c.unicode();
        int digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

void tooles::MsgBox(const QString& text) {
    auto* alert = new AlertView(QString(), text, nullptr, QStringLiteral("确定"));
    alert->show();
}

void tooles::ShowNetworkError() {
    SettingsStore& settings = Services::settings();
    const QDateTime now = Services::clock().now();
    // Starting at the interval makes a call with nothing stored show the alert.
    qint64 elapsedMs = kNetworkAlertIntervalMs;
    if (settings.contains(StoreKeys::kErrorLastTime)) {
        const QDateTime last = settings.value(StoreKeys::kErrorLastTime).toDateTime();
        // A stored time ahead of the clock gives a negative span: no alert until the clock has passed it by 3 s.
        // A value that is not a time at all would otherwise silence the alert for good, so it counts as absent.
        if (last.isValid())
            elapsedMs = last.msecsTo(now);
    }
    // Example: stored 10:00:00.000 and now 10:00:02.500 give 2500 ms, so no alert; at 10:00:03.000
    // the 3000 ms reach the interval and it shows.
    if (elapsedMs < kNetworkAlertIntervalMs)
        return;
    MsgBox(QStringLiteral("当前网络环境不稳定，请稍后再试!"));
    // Only a shown alert stores its time, so suppressed calls do not push the next alert further
    // out.
    settings.setValue(StoreKeys::kErrorLastTime, now);
}

void tooles::showHUDWithText(const QString& text, double dissmissAfter) {
    // The pointer can still hold an overlay that is no longer showing; only one still showing
    // blocks the new text.
    if (g_textHUD && g_textHUD->isShowing())
        return;
    // With no host showHUDAddedTo returns null, so the next call tries again.
    g_textHUD = showHUDAddedTo(overlayHost(), text, static_cast<int>(ProgressHUD::Mode::Text), true, dissmissAfter);
}

ProgressHUD* tooles::showHUDAddedTo(QWidget* view, const QString& text, int mode, bool animated, double hideAfter) {
    if (!view)
        return nullptr;
    auto* hud = new ProgressHUD(view);
    hud->setObjectName(QStringLiteral("textHUD"));
    hud->setLabelText(text);
    hud->setMode(static_cast<ProgressHUD::Mode>(mode));
    // Shown and its hide scheduled in one go, so the caller need not remove it.
    hud->show(animated);
    // The delay goes in as whole milliseconds: 1.5 s gives 1500, 0.0004 s rounds to 0, a negative
    // delay becomes 0.
    hud->hide(true, static_cast<int>(std::lround(std::max(0.0, hideAfter) * 1000.0)));
    return hud;
}

void tooles::makeText(const QString& text) {
    Toast::show(text);
}

QString tooles::MD5(const QString& text) {
    return StationCodec::md5(text);
}

QString tooles::UTF8_To_GB2312(const QString& text) {
    return StationCodec::gb18030RoundTrip(text);
}

bool tooles::isMobileNumber(const QString& text) {
    // ASCII digits only: \d would also take digits of other scripts.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("1(?:3[0-9]|5[0-35-9]|8[0-9])[0-9]{8}")));
    // Eleven digits: 1, then 3 with any digit, 5 with any digit but 4, or 8 with any digit, then
    // eight more. "13812345678" matches; "14812345678" and any 10-digit text do not.
    return pattern.match(text).hasMatch();
}

bool tooles::judgeFirstTime() {
    SettingsStore& settings = Services::settings();
    // An absent key reads as false, so the first call on a fresh store returns true and every
    // later call false.
    if (settings.value(StoreKeys::kIsFirstEnter, false).toBool())
        return false;
    settings.setValue(StoreKeys::kIsFirstEnter, true);
    return true;
}

QColor tooles::ColorWithHexString(const QString& text) {
    QString hex = text.trimmed().toUpper();
    // Checked before any prefix is stripped; this and any length other than six after stripping
    // give a transparent colour.
    if (hex.size() < 6)
        return QColor(Qt::transparent);
    // The text is upper-cased already, so "0x" and "0X" both match.
    if (hex.startsWith(QLatin1String("0X")))
        hex.remove(0, 2);
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    if (hex.size() != 6)
        return QColor(Qt::transparent);
    const QStringView view(hex);
    // Example: "#FF8000" gives the pairs FF, 80 and 00, that is (255, 128, 0).
    return QColor(hexPairValue(view.mid(0, 2)), hexPairValue(view.mid(2, 2)), hexPairValue(view.mid(4, 2)));
}

void tooles::SetTableHiddenMoreLine(TableView* tableView) {
    if (!tableView)
        return;
    // An empty, clear footer: nothing is drawn below the last row.
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("hiddenMoreLineFooter"));
    footer->setAttribute(Qt::WA_TranslucentBackground);
    // A zero size keeps the footer from adding height below the rows.
    footer->resize(0, 0);
    tableView->setTableFooterView(footer);
}

void tooles::setButtonAnimation(QWidget* view) {
    if (!view)
        return;
    // A shake already running is finished first, so the view returns to its place before the new one starts.
    static const char* const kShakeName = "cardclientShake";
    if (auto* running =
            view->findChild<QSequentialAnimationGroup*>(QLatin1String(kShakeName), Qt::FindDirectChildrenOnly))
        running->stop();

    // Captured now; the stateChanged handler puts the view back here.
    const QPoint origin = view->pos();
    const QPoint left = origin - QPoint(12, 0);
    const QPoint right = origin + QPoint(12, 0);
    constexpr int kStepMs = 50;

    auto* group = new QSequentialAnimationGroup(view);
    group->setObjectName(QLatin1String(kShakeName));
    // Each step is a 50 ms move owned by the group, so deleting the group deletes its steps.
    auto step = [view, group](const QPoint& from, const QPoint& to) {
        auto* animation = new QPropertyAnimation(view, "pos", group);
        animation->setDuration(kStepMs);
        animation->setStartValue(from);
        animation->setEndValue(to);
        group->addAnimation(animation);
    };
    // Five steps in all, 250 ms: to the left, then right and left twice, ending 12 px left until
    // the handler moves the view back.
    step(origin, left);
    // The second move reverses itself and runs twice.
    for (int i = 0; i < 2; ++i) {
        step(left, right);
        step(right, left);
    }
    QPointer<QWidget> target(view);
    // Runs when the group ends or a newer shake stops it; clearing the name keeps findChild from
    // finding this group while it waits to be deleted.
    QObject::connect(group, &QAbstractAnimation::stateChanged, group,
                     [target, origin, group](QAbstractAnimation::State state) {
                         if (state != QAbstractAnimation::Stopped)
                             return;
                         if (target)
                             target->move(origin);
                         group->setObjectName(QString());
                         group->deleteLater();
                     });
    group->start();
}

QString tooles::Date2StrV(const QDateTime& date) {
    // Quoted parts are literal and dddd is the full weekday name in Chinese: year, month and day
    // joined by " - ", then a space and the weekday.
    return QLocale(QStringLiteral("zh_CN")).toString(date, QStringLiteral("yyyy '-' MM '-' dd ' ' dddd"));
}

QString tooles::Date2Str(const QDateTime& date) {
    return QLocale(QStringLiteral("zh_CN")).toString(date, QStringLiteral("yyyy-MM-dd"));
}

std::optional<QString> tooles::getUTCFormateLocalDate(const QString& text) {
    // Only this exact pattern parses; anything else, a text without seconds included, gives
    // nullopt.
    QDateTime local = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!local.isValid())
        return std::nullopt;
    // Marks the parsed time as local so toUTC shifts it by the local offset; near midnight the
    // result can fall on another day.
    local.setTimeSpec(Qt::LocalTime);
    return local.toUTC().toString(QStringLiteral("MM.dd"));
}

double tooles::nsDateToInt(const QDateTime& date) {
    // Whole seconds since the epoch, cut toward zero: 1500 ms gives 1 and -1500 ms gives -1.
    return std::trunc(static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0);
}

tooles::DateComponents tooles::DateInfo(const QDateTime& date) {
    // Converted first, so every field follows the device's clock, whatever zone the date came in.
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Weekday counts from Sunday = 1 to Saturday = 7.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), d.dayOfWeek() % 7 + 1};
}

QString tooles::compareCurrentTime(const QDateTime& date) {
    // A date in the future gives negative seconds and so "刚刚".
    const double seconds = static_cast<double>(date.msecsTo(Services::clock().now())) / 1000.0;
    if (seconds < 60)
        return QStringLiteral("刚刚");
    // Every unit is cut, not rounded: 119 s gives 1 minute and 89999 s gives 24 hours, that is 1
    // day. A month is 30 days and a year 12 such months, so 365 days give 12 months and thus 1
    // year.
    const qint64 minutes = static_cast<qint64>(seconds / 60);
    if (minutes < 60)
        return QStringLiteral("%1分钟前").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1小时前").arg(hours);
    const qint64 days = hours / 24;
    if (days < 30)
        return QStringLiteral("%1天前").arg(days);
    const qint64 months = days / 30;
    if (months < 12)
        return QStringLiteral("%1月前").arg(months);
    return QStringLiteral("%1年前").arg(months / 12);
}

bool tooles::isAllNumber(const QString& text) {
    // Only '0' to '9'; an empty text passes because all_of over nothing is true.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool tooles::isNumberAndEnglish(const QString& text) {
    return std::all_of(text.begin(), text.end(), isAsciiLetterOrDigit);
}

bool tooles::isNumberAndEnglishAndChinese(const QString& text) {
    // Each character must be an ASCII letter or digit, a dot, or a code unit isChiness accepts;
    // spaces and other punctuation fail.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isAsciiLetterOrDigit(c) || c == u'.' || isChiness(QString(c)); });
}

QString tooles::getIPAddress() {
    // Last en0 address, loopback not excluded; returns "error" when none is found.
    return ipv4OfEn0(true, false).value_or(QStringLiteral("error"));
}

std::optional<QString> tooles::getip() {
    // First en0 address whose interface is not flagged as loopback, or nullopt.
    return ipv4OfEn0(false, true);
}

bool tooles::OpenUrl(const QString& text) {
    return Services::urlOpener().openUrl(QUrl(text));
}

void tooles::networkIndicator(bool show) {
    // The window's status strip has no network-activity indicator to switch.
    Q_UNUSED(show)
}

void tooles::showHUD(const QString& text) {
    QWidget* host = overlayHost();
    if (!host)
        return;
    // Each call makes a new overlay; g_hud then refers to the newest only.
    g_hud = new ProgressHUD(host);
    g_hud->setObjectName(QStringLiteral("toolesHUD"));
    g_hud->setMode(ProgressHUD::Mode::Indeterminate);
    g_hud->setLabelText(text);
    g_hud->show(true);
}

void tooles::showTextHUD(const QString& text) {
    showHUD(text);
    // Shown with a spinner first, then switched to text; the check covers a missing host.
    if (g_hud)
        g_hud->setMode(ProgressHUD::Mode::Text);
}

void tooles::removeHUD(int seconds) {
    // Seconds to milliseconds: 2 gives 2000, a negative value 0.
    if (g_hud)
        g_hud->hide(true, std::max(0, seconds) * 1000);
    // Cleared at once, so a later removeHUD does not reach this overlay while it waits to hide.
    g_hud = nullptr;
}

// Cuts a float to afterPoint decimals without rounding up, toward negative infinity. Example:
// 1.239f with 2 gives digits 1239, cut 1, kept 123, so "1.23"; -1.231f keeps 123, bumps it to 124
// and gives "-1.24".
QString tooles::notRounding(float number, int afterPoint) {
    // Infinities as well as NaN give "NaN".
    if (!std::isfinite(number))
        return QStringLiteral("NaN");
    // The float's shortest decimal form, so 1.1f is 1.1 and not 1.10000002.
    char buffer[64];
    // Without a precision, chars_format::fixed writes the shortest text that reads back as the
    // same float.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(0, 1);
    const auto dot = text.find('.');
    std::string intPart = dot == std::string::npos ? text : text.substr(0, dot);
    std::string fracPart = dot == std::string::npos ? std::string() : text.substr(dot + 1);

    // All digits as one integer with `scale` digits after the point.
    std::string digits = intPart + fracPart;
    const int scale = static_cast<int>(fracPart.size());
    // A negative afterPoint cuts into the integer part: 1234.5f with -2 gives digits 12345, cut 3,
    // kept 12, then two zeros appended, so "1200".
    const int cut = scale - afterPoint; // digits to drop from the right
    if (cut > 0) {
        bool droppedNonZero = false;
        // Never below zero: cutting more digits than exist leaves "0".
        const int keep = std::max(0, static_cast<int>(digits.size()) - cut);
        for (size_t i = static_cast<size_t>(keep); i < digits.size(); ++i)
            droppedNonZero = droppedNonZero || digits[i] != '0';
        digits.resize(static_cast<size_t>(keep));
        // Characters rather than one-character literals here and below: GCC 12 at -O3 reports a false overlap
        // (-Wrestrict) for the literal forms of assign and insert.
        if (digits.empty())
            digits.assign(1, '0');
        // Rounding down goes towards negative infinity: a negative number with a cut-off remainder grows by one unit.
        if (negative && droppedNonZero) {
            // Adds one in the last kept place with carry: 199 becomes 200 and 99 becomes 100.
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
                digits[static_cast<size_t>(i--)] = '0';
            if (i < 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[static_cast<size_t>(i)];
        }
    }
    // With nothing cut the scale stays as to_chars gave it, so 1.5f with afterPoint 3 stays 1.5.
    const int newScale = cut > 0 ? afterPoint : scale;
    // Place the point back (a negative scale appends zeros).
    if (newScale < 0 && digits != "0")
        digits.append(static_cast<size_t>(-newScale), '0');
    const int pointScale = std::max(0, newScale);
    // Pads so at least one digit stands before the point: digits 5 at scale 2 become 005, read as
    // 0.05.
    if (static_cast<int>(digits.size()) <= pointScale)
        digits.insert(0, static_cast<size_t>(pointScale - static_cast<int>(digits.size()) + 1), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(pointScale));
    std::string fraction = digits.substr(digits.size() - static_cast<size_t>(pointScale));
    // Trailing zeros after the point and leading zeros before it go, so 1.50 prints as 1.5 and 007
    // as 7.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (whole.size() > 1 && whole.front() == '0')
        whole.erase(0, 1);
    std::string out = whole;
    if (!fraction.empty())
        out += "." + fraction;
    // A negative zero such as -0.0f prints as 0, not -0.
    if (negative && out != "0")
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

QImage tooles::image(const QImage& image, const QSize& fillSize) {
    // An empty target gives a null image; a null source gives a transparent image of the target
    // size.
    if (fillSize.isEmpty())
        return QImage();
    QImage result(fillSize, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    if (image.isNull())
        return result;
    // The larger factor makes the image cover the whole target and crops the overflow equally on
    // both sides: 100 x 50 into 60 x 60 scales by 1.2 to 120 x 60, drawn from x = -30.
    const double factor = std::max(static_cast<double>(fillSize.width()) / image.width(),
                                   static_cast<double>(fillSize.height()) / image.height());
    const QSizeF scaled(image.width() * factor, image.height() * factor);
    const QRectF target((fillSize.width() - scaled.width()) / 2.0, (fillSize.height() - scaled.height()) / 2.0,
                        scaled.width(), scaled.height());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    return result;
}

QString tooles::Base64encode(const QString& text) {
    // The text's UTF-8 bytes are encoded; the Base64 alphabet is ASCII, so the Latin-1 conversion
    // loses nothing.
    return QString::fromLatin1(text.toUtf8().toBase64());
}

std::optional<QString> tooles::Base64decode(const QString& text) {
    // Any character outside the standard Base64 alphabet aborts the decoding.
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding |
                                                                             QByteArray::AbortOnBase64DecodingErrors);
    // The length must also be a multiple of four, so unpadded input such as "YQ" gives nullopt
    // even though it decodes.
    if (!decoded || text.size() % 4 != 0)
        return std::nullopt;
    // Invalid UTF-8 in the decoded bytes gives nullopt rather than replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = utf8.decode(*decoded);
    if (utf8.hasError())
        return std::nullopt;
    return out;
}

bool isChiness(const QString& text) {
    // Three UTF-8 bytes: U+0800 to U+FFFF, surrogate halves excepted.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        // Works on UTF-16 code units, so characters beyond U+FFFF, stored as surrogate pairs,
        // never match; an empty text gives false.
        return u >= 0x0800 && !QChar::isSurrogate(u);
    });
}
