#include "editor/AutoCompleteCombo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <limits>
#include <utility>

namespace {

constexpr int ListRowHeight = 13;

class CompactRows : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ListRowHeight};
    }
};

} // namespace

AutoCompleteCombo::AutoCompleteCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // A suggestion or a pasted text is never cut.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    setItemDelegate(new CompactRows(this));
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoCompleteCombo::complete);
    // Not activated(): the combo box also emits it when the field is left with an item's text.
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoCompleteCombo::userEdited);
    // The wheel over a list the user is not in must not change its text.
    setFocusPolicy(Qt::StrongFocus);
}

void AutoCompleteCombo::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// Only a typed character completes: deleting never does, or the user could not delete a
// completed tail, and a pasted text is taken as it is. Keys reach the edit directly when it has
// the focus, and through the list otherwise.
void AutoCompleteCombo::noteKey(const QKeyEvent* event)
{
    const QString text = event->text();
    m_typedCharacter = !text.isEmpty() && text.front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

bool AutoCompleteCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress)
        noteKey(static_cast<QKeyEvent*>(event));
    return QComboBox::eventFilter(watched, event);
}

void AutoCompleteCombo::keyPressEvent(QKeyEvent* event)
{
    noteKey(event);
    QComboBox::keyPressEvent(event);
}

void AutoCompleteCombo::complete(const QString& typed)
{
    QLineEdit* edit = lineEdit();
    if (!std::exchange(m_typedCharacter, false) || typed.isEmpty() ||
        edit->cursorPosition() != typed.size())
        return;
    for (int item = 0; item < count(); ++item) {
        const QString suggestion = itemText(item);
        if (suggestion.startsWith(typed, Qt::CaseInsensitive)) {
            edit->setText(suggestion);
            edit->setSelection(int(suggestion.size()), int(typed.size() - suggestion.size()));
            return;
        }
    }
}
