// A date field that may be empty: an edit showing the regional short date with a four-digit
// year, and a button beside it that drops down a calendar (also Alt+Down or F4 in the edit).
#pragma once

#include <QDate>
#include <QWidget>

#include <optional>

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
    // The date typed: the date zero for an empty field, nothing for a text that is no date.
    std::optional<QDate> typedDate() const;
    // Shows a date; the date zero and an invalid date leave the field empty.
    void setDate(const QDate& date);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* button() const { return m_button; }
    QCalendarWidget* calendar() const { return m_calendar; }

Q_SIGNALS:
    // The user typed into the field or picked a day from the calendar.
    void userEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dropDownCalendar();
    void pickDate(const QDate& date);
    void showReadDateInFull();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QWidget* m_popup;
    QCalendarWidget* m_calendar;
};

// Reads a date as the user types it: the regional short format as shown, or day, month and year
// as numbers in the regional order, separated by ".", "/" or "-", with one or two digits for the
// day and the month and two or four for the year. Nothing when the text is no date of the
// calendar or its year is not one of 1 to 9999; the date zero for an empty text.
std::optional<QDate> readRegionalDate(const QString& text,
                                      const QDate& today = QDate::currentDate());

// The year a two-digit year stands for: the one in the hundred years that end twenty years
// after this year (in 2026, "46" is 2046 and "47" is 1947).
int yearOfTwoDigits(int twoDigits, int thisYear);
