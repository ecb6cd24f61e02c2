/*
 * A modal two-column grid edits factory settings row by row through m_fs, which supplies captions,
 * values, choice lists and edit rules, and which is handed the instrument only when OK succeeds.
 * FsDelegate, set on the value column, opens a combo box for rows that carry a choice list and a
 * line edit for the rest, and it routes each committed text through EditRow. A refused text is
 * kept in m_refused, and a zero-delay timer reopens the editor with that text after the view has
 * closed it. m_editor follows the last line edit, so OK can take an edit that is still open before
 * it accepts.
 */
#include "settings/frmFsDialog.h"

#include "common/appstate.h"
#include "common/resstrings.h"
#include "common/services.h"
#include "common/widgets/text_room.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A choice row keeps its list in the value cell's user data.
constexpr int kChoicesRole = Qt::UserRole;

// The row an editor edits.
constexpr char kRowProperty[] = "fsRow";

class FsDelegate final : public QStyledItemDelegate {
public:
    explicit FsDelegate(frmFsDialog& dialog) : QStyledItemDelegate(&dialog), m_dialog(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Editability is checked again when an editor is requested, in addition to the item flags
        // that RefreshEditable sets.
        if (!m_dialog.CanEditRow(index.row()))
            return nullptr;
        // An editor shows the cells' font (under the style sheet it would
        // take the application's).
        const QStringList choices = index.data(kChoicesRole).toStringList();
        // A combo box gets neither the row property nor SetEditor, so the key filter,
        // ReopenRefusedEdit and cmdOK only ever see line edits.
        if (!choices.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->setFont(option.font);
            box->addItems(choices);
            return box;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFont(option.font);
        // Storing the row on the editor lets the key filter, ReopenRefusedEdit and cmdOK find the
        // row without a model index.
        edit->setProperty(kRowProperty, index.row());
        if (index.row() == FactorySettings::ManufactureNo) {
            // Typed and pasted text alike: identity characters, 12 at most.
            edit->setMaxLength(FactorySettings::kManufactureMaxLength);
            QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
                // textEdited fires only for user input and not for setText, so replacing the text
                // here does not fire it again; it beeps once whenever the filter changed anything.
                const QString filtered = FilterManufactureText(text);
                if (filtered != text) {
                    QApplication::beep();
                    edit->setText(filtered);
                }
            });
        }
        m_dialog.SetEditor(edit);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(std::max(0, box->findText(text)));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QString text;
        if (auto* box = qobject_cast<QComboBox*>(editor))
            text = box->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        // The view closes the editor after this whatever happens here (a
        // click elsewhere, the focus leaving): a refused text comes back in
        // a new editor.
        if (m_dialog.EditRow(index.row(), text))
            m_dialog.DropRefusedEdit();
        else
            m_dialog.KeepRefusedEdit(index.row(), text);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Return, Enter, Tab and Backtab carrying a text that TakesEdit refuses are swallowed, so
        // the view neither commits nor moves on. The cancel key clears a pending refused text so
        // it is not reopened, and every other event goes to the base filter.
        auto* edit = qobject_cast<QLineEdit*>(object);
        if (edit && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Cancel)) {
                m_dialog.DropRefusedEdit();
            } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab
                       || key->key() == Qt::Key_Backtab) {
                // A refused text keeps its editor open, without a sound.
                if (!m_dialog.TakesEdit(edit->property(kRowProperty).toInt(), edit->text()))
                    return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    frmFsDialog& m_dialog;
};

} // namespace

frmFsDialog::frmFsDialog(clsInstrument& instrument, QWidget* parent)
    : QDialog(parent), m_instrument(instrument), m_fs(instrument)
{
    setObjectName(QStringLiteral("frmFsDialog"));
    setWindowTitle(GetResString(8001));
    setModal(true);

    vfgDatas = new QTableWidget(this);
    vfgDatas->setObjectName(QStringLiteral("vfgDatas"));
    // Only the value column gets the delegate, since the captions in column 0 are never editable.
    vfgDatas->setItemDelegateForColumn(1, new FsDelegate(*this));
    vfgDatas->horizontalHeader()->setVisible(false);
    vfgDatas->verticalHeader()->setVisible(false);
    vfgDatas->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a selected value start editing it.
    vfgDatas->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                              QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);

    cmdOK = new QPushButton(GetResString(5842), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(GetResString(6005), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vfgDatas);
    layout->addLayout(buttons);
    SetFontThroughout(this, FontFromSetting(App().DisplayFont.value_or(FontSetting{})));
    FillFsGrid();
    resize(520, 470);
}

frmFsDialog::~frmFsDialog() = default;

void frmFsDialog::FillFsGrid()
{
    vfgDatas->clear();
    vfgDatas->setColumnCount(2);
    vfgDatas->setRowCount(FactorySettings::RowCount);
    vfgDatas->setRowHidden(0, true); // row 0 holds no setting
    for (int row = 1; row < FactorySettings::RowCount; ++row) {
        auto* caption = new QTableWidgetItem(m_fs.Caption(row));
        // With only ItemIsEnabled set, a caption can be neither selected nor edited.
        caption->setFlags(Qt::ItemIsEnabled);
        vfgDatas->setItem(row, 0, caption);
        auto* value = new QTableWidgetItem(m_fs.Value(row));
        const QStringList choices = m_fs.Choices(row);
        if (!choices.isEmpty())
            value->setData(kChoicesRole, choices);
        vfgDatas->setItem(row, 1, value);
    }
    RefreshEditable();
    vfgDatas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    vfgDatas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void frmFsDialog::RefreshEditable()
{
    // Every row is recomputed because one row's value can lock or free another. The two tests are
    // complementary: a locked row is greyed, and an editable row has its background cleared.
    for (int row = 1; row < FactorySettings::RowCount; ++row) {
        QTableWidgetItem* item = vfgDatas->item(row, 1);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_fs.CanEdit(row))
            flags |= Qt::ItemIsEditable;
        else
            item->setBackground(palette().color(QPalette::Button));
        if (m_fs.CanEdit(row))
            item->setBackground(QBrush());
        item->setFlags(flags);
    }
}

bool frmFsDialog::EditRow(int row, const QString& text)
{
    if (!m_fs.SetValue(row, text))
        return false;
    // The cell shows what m_fs holds after the set, which may differ from the typed text.
    vfgDatas->item(row, 1)->setText(m_fs.Value(row));
    // Switching the warm-up display locks or frees the warm-up time at once.
    RefreshEditable();
    return true;
}

QString frmFsDialog::RowText(int row) const
{
    const QTableWidgetItem* item = vfgDatas->item(row, 1);
    // A row outside the grid has no item and yields an empty string.
    return item ? item->text() : QString();
}

void frmFsDialog::SetEditor(QLineEdit* editor) { m_editor = editor; }

void frmFsDialog::KeepRefusedEdit(int row, const QString& text)
{
    m_refused = RefusedEdit{row, text};
    // The view is closing the editor at this moment: open it again after.
    QTimer::singleShot(0, this, [this] { ReopenRefusedEdit(); });
}

void frmFsDialog::DropRefusedEdit() { m_refused.reset(); }

void frmFsDialog::ReopenRefusedEdit()
{
    // If the dialog closed before the timer fired, or the text was dropped in the meantime,
    // nothing reopens.
    if (!m_refused || !isVisible())
        return;
    QTableWidgetItem* item = vfgDatas->item(m_refused->row, 1);
    if (!item)
        return;
    // editing() is tested again after editItem, because editItem creates the editor synchronously
    // and createEditor updates m_editor through SetEditor. If no line edit for that row is showing
    // afterwards, the text is not put back.
    const auto editing = [this] {
        return m_editor && m_editor->isVisible() && m_editor->property(kRowProperty).toInt() == m_refused->row;
    };
    if (!editing()) {
        vfgDatas->setCurrentItem(item);
        vfgDatas->editItem(item);
    }
    if (editing()) {
        m_editor->setText(m_refused->text);
        m_editor->setFocus();
    }
}

void frmFsDialog::cmdOK_Click()
{
    // An edit still open is taken first, or kept when refused.
    if (m_editor && m_editor->isVisible()) {
        const int row = m_editor->property(kRowProperty).toInt();
        if (EditRow(row, m_editor->text()))
            DropRefusedEdit();
        else
            m_refused = RefusedEdit{row, m_editor->text()};
    }
    if (m_refused) {
        ReopenRefusedEdit();
        return;
    }
    // The settings reach the instrument only once no refused edit remains, and then the dialog
    // closes as accepted.
    m_fs.Accept(m_instrument);
    accept();
}

// Nothing is passed to m_fs.Accept on this path.
void frmFsDialog::cmdCancel_Click() { reject(); }
