/*
 * Helpers the data windows share. One checks text against code page 1251 and names the first
 * character that does not fit. One shows a refusal and leads the user to the field at fault. One
 * enables an OK button only while the document allows the edit. One puts buildings in address
 * order.
 */
#include "windows/input/Editing.h"

#include "model/document.h"
#include "toolkit/CodePage.h"
#include "toolkit/Desktop.h"

#include <QCollator>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

QString codePageRefusal(const QString& field, const QString& text) {
    const qsizetype at = firstOutsideCodePage1251(text);
    if (at < 0)
        return {};
    // A character outside the basic plane is a surrogate pair, so both halves are taken and the
    // message shows the whole character rather than half of it.
    const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    return QStringLiteral("Поле «%1» содержит знак «%2», которого нет в кодировке Windows-1251. "
                          "Замените или удалите его.")
        .arg(field, text.mid(at, length));
}

void refuse(QWidget* window, const QString& title, QWidget* field, const QString& message) {
    desktop().message(window, QMessageBox::Warning, title, message);
    if (!field)
        return;
    // Bring forward every tab on the way from the window to the field.
    for (QWidget* page = field; page && page != window; page = page->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(page);
    // The focus is set after the tabs are brought forward, so the field is already visible when it
    // receives it.
    field->setFocus();
}

void showWritable(const model::Document& document, model::Area area, QPushButton* ok,
                  QLabel* note) {
    // For the sample the reason is always empty, so its OK stays enabled and no note shows.
    const QString reason = document.isSample() ? QString() : document.refusal(area);
    ok->setEnabled(reason.isEmpty());
    ok->setToolTip(reason);
    note->setText(reason);
    note->setVisible(!reason.isEmpty());
}

QLabel* addNote(QWidget* parent, const QString& name, const QRect& at) {
    auto* note = new QLabel(parent);
    note->setObjectName(name);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    note->setGeometry(at);
    note->hide();
    return note;
}

bool lessText(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

std::vector<const model::Building*>
buildingsInAddressOrder(const std::vector<model::Building>& buildings) {
    // The result points into `buildings`, so it is only good while that vector is neither resized
    // nor destroyed.
    std::vector<const model::Building*> sorted;
    for (const model::Building& b : buildings)
        sorted.push_back(&b);
    // Numeric mode compares runs of digits by value, so house 2 comes before 10, where plain text
    // order would put 10 first.
    QCollator numbers(QLocale(QLocale::Russian, QLocale::Russia));
    numbers.setNumericMode(true);
    numbers.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort leaves buildings with the same address in the order the document holds them.
    std::stable_sort(sorted.begin(), sorted.end(), [&numbers](auto* a, auto* b) {
        if (a->city.compare(b->city, Qt::CaseInsensitive) != 0)
            return lessText(a->city, b->city);
        if (a->street.compare(b->street, Qt::CaseInsensitive) != 0)
            return lessText(a->street, b->street);
        return numbers.compare(a->number, b->number) < 0;
    });
    return sorted;
}
