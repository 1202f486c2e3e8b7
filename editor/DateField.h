// A date field that may be empty: an edit showing the regional short date with a four-digit
// year, and a button beside it that drops down a calendar.
#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

class DateField : public QWidget
{
    Q_OBJECT

public:
    explicit DateField(QWidget* parent = nullptr);

    // The date shown, or the date zero when the field is empty or holds no readable date.
    QDate date() const;
    // Shows a date; the date zero and an invalid date leave the field empty.
    void setDate(const QDate& date);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    QCalendarWidget* calendar() const { return m_calendar; }

private:
    void dropDownCalendar();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QWidget* m_popup;
    QCalendarWidget* m_calendar;
};

// Reads a date as the user types it: the regional short format with a four-digit year, or
// with a two-digit year taken as within a century around today.
QDate readRegionalDate(const QString& text);
