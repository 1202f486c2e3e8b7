/*
 * Reads, shows and picks one date in an edit with a drop-down calendar. Typed text goes through
 * readRegionalDate, which tries the regional format first and three plain numbers second, and the
 * result has three outcomes: a date, the date zero for an empty field, or nothing for text that is
 * no date. The text of the edit is the only place the date is kept, so date() and typedDate()
 * parse it again at each call. The calendar starts from that text and writes back to it through
 * setDate.
 */
#include "editor/DateField.h"

#include "store/values/FieldValue.h"
#include "store/values/SearchKey.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

constexpr int EditWidth = 80;
constexpr int ButtonWidth = 23;
constexpr int Height = 21;
constexpr int YearsAheadOfToday = 20;
// The years a date is typed and stored with: four digits, and no year zero or before.
const QDate FirstDate(1, 1, 1);
const QDate LastDate(9999, 12, 31);

enum class DatePart { Day, Month, Year };

// The order of day, month and year in the regional short date format ("dd.MM.yyyy",
// "M/d/yy", "d MMM yyyy").
std::array<DatePart, 3> regionalOrder()
{
    // The search is case-sensitive: 'M' is the month, and each letter's first position is enough
    // to order the parts.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    std::array<std::pair<qsizetype, DatePart>, 3> parts{{{format.indexOf(u'd'), DatePart::Day},
                                                         {format.indexOf(u'M'), DatePart::Month},
                                                         {format.indexOf(u'y'), DatePart::Year}}};
    // Pairs compare by position first, so "M/d/yy" with d at 2, M at 0 and y at 5 gives Month,
    // Day, Year. A letter the format lacks has position -1 and sorts to the front.
    std::stable_sort(parts.begin(), parts.end());
    return {parts[0].second, parts[1].second, parts[2].second};
}

std::optional<QDate> readNumericDate(const QString& text, int thisYear)
{
    static const QRegularExpression numbers(
        QStringLiteral("^(\\d{1,4})[./-](\\d{1,4})[./-](\\d{1,4})$"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int day = 0;
    int month = 0;
    int year = 0;
    const std::array<DatePart, 3> order = regionalOrder();
    for (int at = 0; at < 3; ++at) {
        const QString digits = match.captured(at + 1);
        const int value = digits.toInt();
        switch (order[at]) {
        case DatePart::Day:
            // The pattern lets each group have up to four digits because the year may stand in any
            // place, so the length is checked here once the part is known.
            if (digits.size() > 2)
                return std::nullopt;
            day = value;
            break;
        case DatePart::Month:
            if (digits.size() > 2)
                return std::nullopt;
            month = value;
            break;
        case DatePart::Year:
            if (digits.size() != 2 && digits.size() != 4)
                return std::nullopt;
            // In 2026 "11" becomes 2011, while four digits are taken as they are, so "0011" is the
            // year 11.
            year = digits.size() == 2 ? yearOfTwoDigits(value, thisYear) : value;
            break;
        }
    }
    // The digits alone may still name no day, such as 31 February, month 13 or the year 0; QDate
    // is invalid for all of these.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

int yearOfTwoDigits(int twoDigits, int thisYear)
{
    // The last year of the window. The remainder is how far to step back from it: in 2026 it is
    // 2046, and for 99 the remainder of 1947 by 100 is 47, which gives 1999. This needs twoDigits
    // in 0 to 99 and no larger than lastYear, or the remainder turns negative.
    const int lastYear = thisYear + YearsAheadOfToday;
    return lastYear - (lastYear - twoDigits) % 100;
}

std::optional<QDate> readRegionalDate(const QString& text, const QDate& today)
{
    const QString trimmed = text.trimmed();
    // Empty text is a valid answer, so it returns before the range check and stays distinct from
    // text that cannot be read.
    if (trimmed.isEmpty())
        return dateZero();
    QDate date = QLocale().toDate(trimmed, regionalDateFormat());
    // The fallback takes short forms and the other separators. Its failure becomes an invalid
    // QDate, so one check below covers both ways of reading.
    if (!date.isValid())
        date = readNumericDate(trimmed, today.year()).value_or(QDate());
    if (!date.isValid() || date < FirstDate || date > LastDate)
        return std::nullopt;
    return date;
}

DateField::DateField(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_popup(new QWidget(this, Qt::Popup)), m_calendar(new QCalendarWidget(m_popup))
{
    m_edit->setFixedSize(EditWidth, Height);
    m_button->setFixedSize(ButtonWidth, Height);
    m_button->setArrowType(Qt::DownArrow);
    // The edit keeps the focus when the button is clicked, and Tab skips the button.
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addWidget(m_button);
    // Setting the focus on the whole field, as the check before a write does, puts it in the edit.
    setFocusProxy(m_edit);
    // Key presses go to the edit and not to this widget, so the drop-down keys can only be caught
    // by a filter.
    m_edit->installEventFilter(this);
    setFixedSize(EditWidth + ButtonWidth, Height);

    auto* popupLayout = new QHBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_calendar);
    m_calendar->setGridVisible(true);
    // The same limits as for typed dates, so the calendar offers no day that typing would refuse.
    m_calendar->setDateRange(FirstDate, LastDate);
    connect(m_edit, &QLineEdit::editingFinished, this, &DateField::showReadDateInFull);
    // textEdited is not emitted for setText, so setDate does not count as an edit by the user.
    connect(m_edit, &QLineEdit::textEdited, this, &DateField::userEdited);
    connect(m_button, &QToolButton::clicked, this, &DateField::dropDownCalendar);
    // A click picks a day, and so does Enter for a day chosen with the arrow keys.
    for (auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
        connect(m_calendar, picked, this, &DateField::pickDate);
}

QDate DateField::date() const
{
    return typedDate().value_or(dateZero());
}

std::optional<QDate> DateField::typedDate() const
{
    return readRegionalDate(m_edit->text());
}

// A date typed short ("5.3.11") is shown as it will be stored once the user leaves the field.
void DateField::showReadDateInFull()
{
    // Unreadable text is left as typed, so that the user can correct it and the check before a
    // write can refuse it.
    const std::optional<QDate> typed = typedDate();
    if (typed && *typed != dateZero())
        setDate(*typed);
}

void DateField::setDate(const QDate& date)
{
    const bool empty = !date.isValid() || date == dateZero();
    m_edit->setText(empty ? QString() : dateDisplayText(date));
}

// The keys of a drop-down list: Alt+Down as in a combo box, and F4.
bool DateField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool altDown = key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier;
        const bool f4 = key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier;
        // Returning true keeps the key from the edit. The modifiers must match exactly, so Alt+F4
        // still reaches the window.
        if (altDown || f4) {
            dropDownCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DateField::pickDate(const QDate& date)
{
    // The text is set before the signal, so a receiver that reads date() gets the picked day. The
    // signal is sent by hand because setDate does not cause it.
    setDate(date);
    Q_EMIT userEdited();
    m_popup->hide();
    m_edit->setFocus(Qt::PopupFocusReason);
}

void DateField::dropDownCalendar()
{
    const QDate shown = date();
    // An empty or unreadable field opens the calendar at today; the field itself changes only when
    // a day is picked.
    m_calendar->setSelectedDate(shown == dateZero() ? QDate::currentDate() : shown);
    // A popup is a window of its own, so the field's lower left corner is converted to screen
    // coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}
