#include "DateField.h"

#include "FieldValue.h"
#include "SearchKey.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

namespace {

constexpr int EditWidth = 80;
constexpr int ButtonWidth = 23;
constexpr int Height = 21;

// A two-digit year is taken as the year nearest to today's within a century: 26 is 2026.
QDate withCenturyNearToday(const QDate& date)
{
    const int thisYear = QDate::currentDate().year();
    QDate moved = date;
    while (moved.year() < thisYear - 80)
        moved = moved.addYears(100);
    return moved;
}

} // namespace

QDate readRegionalDate(const QString& text)
{
    const QLocale locale;
    const QString trimmed = text.trimmed();
    const QDate fourDigitYear = locale.toDate(trimmed, regionalDateFormat());
    if (fourDigitYear.isValid())
        return fourDigitYear;
    const QDate twoDigitYear = locale.toDate(trimmed, QLocale::ShortFormat);
    if (twoDigitYear.isValid())
        return withCenturyNearToday(twoDigitYear);
    return dateZero();
}

DateField::DateField(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_popup(new QWidget(this, Qt::Popup)), m_calendar(new QCalendarWidget(m_popup))
{
    m_edit->setFixedSize(EditWidth, Height);
    m_button->setFixedSize(ButtonWidth, Height);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_edit);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    setFixedSize(EditWidth + ButtonWidth, Height);

    auto* popupLayout = new QHBoxLayout(m_popup);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(m_calendar);
    m_calendar->setGridVisible(true);
    connect(m_button, &QToolButton::clicked, this, &DateField::dropDownCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& picked) {
        setDate(picked);
        m_popup->hide();
    });
}

QDate DateField::date() const
{
    return readRegionalDate(m_edit->text());
}

void DateField::setDate(const QDate& date)
{
    const bool empty = !date.isValid() || date == dateZero();
    m_edit->setText(empty ? QString() : dateDisplayText(date));
}

void DateField::dropDownCalendar()
{
    const QDate shown = date();
    m_calendar->setSelectedDate(shown == dateZero() ? QDate::currentDate() : shown);
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}
