/*
 * Asks where a PostgreSQL server keeps the organisation and carries out the two server commands.
 * ServerDialog is filled from settings::lastServer and keeps its Ok button off until host,
 * database and user are non-blank; it returns a trimmed ServerAddress and the password exactly as
 * typed. connectToServer and uploadOpenDatabase both get their connection from askAndConnect,
 * which runs the dialog, stores the address and connects. Each command catches StoreError once,
 * around all of its steps, and shows it in a detailed message under its own title. Connecting may
 * first create the schema on an empty database, and only then does the session open the server's
 * organisation.
 */
#include "app/ServerDialog.h"

#include "app/Session.h"
#include "app/Settings.h"
#include "store/ServerRoles.h"
#include "store/ServerSchema.h"
#include "store/ServerTransfer.h"
#include "toolkit/Desktop.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kConnectTitle = QStringLiteral("Подключение к серверу");
const QString kUploadTitle = QStringLiteral("Выгрузка на сервер");

QLineEdit* lineEdit(const char* name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The error's reason is the main text and its technical words go into the details part of the
// message box.
void tellFailure(QWidget* parent, const QString& title, const StoreError& error) {
    desktop().detailedMessage(parent, QMessageBox::Critical, title, QString::fromUtf8(error.what()),
                              QString::fromUtf8(error.technical()));
}

// Asks where the organisation is and connects; null when the user cancels.
// Throws ServerError.
std::unique_ptr<ServerConnection> askAndConnect(const QString& title, QWidget* parent) {
    ServerDialog dialog(title, parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // The address is stored before connecting, so a connection that then throws still leaves it to
    // be offered next time.
    dialog.rememberAddress();
    return std::make_unique<ServerConnection>(dialog.address(), dialog.password());
}

// Labels of the server parts that the role may change, in the order of serverParts(), joined with
// commas; the result is empty when the role may change none of them.
QString partList(ServerRole role) {
    QStringList parts;
    for (const ServerPart& part : serverParts())
        if (mayChange(role, part.name))
            parts << QString::fromUtf8(part.label);
    return parts.join(QStringLiteral(", "));
}

// Who the user is on the server and what the role allows.
QString roleText(ServerConnection& connection) {
    const QString user = QString::fromStdString(connection.user());
    // Without a role the text still names the user and says that the server allows neither reading
    // nor changing.
    const std::optional<ServerRole> role = connectedRole(connection);
    if (!role)
        return QStringLiteral("Пользователь «%1» не входит ни в одну из ролей ZHILMER "
                              "(zhilmer_director, zhilmer_economist, zhilmer_engineer): "
                              "сервер не даст ему ни читать, ни изменять данные организации.")
            .arg(user);
    return QStringLiteral("Пользователь «%1», роль «%2». Может изменять: %3; остальное — только "
                          "читать.")
        .arg(user, QString::fromUtf8(describe(*role).fileName), partList(*role));
}

// Makes the organisation on an empty database if the user agrees; whether
// the database now holds one.
bool offerSchema(ServerConnection& connection, QWidget* parent) {
    // Any answer but Yes returns false and leaves the database untouched; after Yes, a failure in
    // createSchema throws on to the caller's catch.
    const QString name = QString::fromStdString(connection.address().shownName());
    if (desktop().question(parent, kConnectTitle,
                           QStringLiteral("База данных «%1» пуста. Создать в ней организацию "
                                          "ZHILMER?")
                               .arg(name)) != QMessageBox::Yes)
        return false;
    createSchema(connection);
    return true;
}

} // namespace

ServerDialog::ServerDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ServerDialog"));
    setWindowTitle(title);
    const settings::ServerPlace last = settings::lastServer();
    host_ = lineEdit("HostEdit", last.host, this);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("PortEdit"));
    // The spin box accepts only 1 to 65535, so a stored port outside that range is clamped when it
    // is set.
    port_->setRange(1, 65535);
    port_->setValue(last.port);
    database_ = lineEdit("DatabaseEdit", last.database, this);
    user_ = lineEdit("UserEdit", last.user, this);
    // The password field always starts empty; left empty, the placeholder tells the user that
    // ~/.pgpass supplies the password.
    password_ = lineEdit("PasswordEdit", {}, this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(QStringLiteral("из файла ~/.pgpass"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Сервер:"), host_);
    form->addRow(QStringLiteral("Порт:"), port_);
    form->addRow(QStringLiteral("База данных:"), database_);
    form->addRow(QStringLiteral("Пользователь:"), user_);
    form->addRow(QStringLiteral("Пароль:"), password_);
    auto* note = new QLabel(QStringLiteral("Пароль не сохраняется: он спрашивается при каждом "
                                           "подключении или берётся из файла ~/.pgpass."),
                            this);
    note->setWordWrap(true);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Подключиться"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Only these three fields gate the Ok button: the port always holds a value and the password
    // may stay empty.
    for (QLineEdit* required : {host_, database_, user_})
        connect(required, &QLineEdit::textChanged, this, &ServerDialog::updateOk);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons_);
    setMinimumWidth(360);
    // Run once here so that Ok starts disabled when a remembered field is blank.
    updateOk();
    (database_->text().isEmpty() ? database_ : password_)->setFocus();
}

void ServerDialog::updateOk() {
    // Text made only of spaces counts as empty, matching the trimming in address() and
    // rememberAddress().
    const bool complete = !host_->text().trimmed().isEmpty() &&
                          !database_->text().trimmed().isEmpty() &&
                          !user_->text().trimmed().isEmpty();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

ServerAddress ServerDialog::address() const {
    // The port is passed as a decimal string; a spin box value of 5432 becomes "5432".
    return {host_->text().trimmed().toStdString(), std::to_string(port_->value()),
            database_->text().trimmed().toStdString(), user_->text().trimmed().toStdString()};
}

std::string ServerDialog::password() const {
    // Not trimmed, because leading or trailing spaces can be part of a password.
    return password_->text().toStdString();
}

void ServerDialog::rememberAddress() const {
    settings::setLastServer({host_->text().trimmed(), port_->value(), database_->text().trimmed(),
                             user_->text().trimmed()});
}

void connectToServer(Session& session, QWidget* parent) {
    try {
        std::unique_ptr<ServerConnection> connection = askAndConnect(kConnectTitle, parent);
        if (!connection)
            return;
        // Only the Empty state stops for the question; any other state goes straight on to opening
        // the organisation.
        const ServerSchemaState state = inspectSchema(*connection);
        if (state == ServerSchemaState::Empty && !offerSchema(*connection, parent))
            return;
        // Built before openServer, because roleText still needs the connection that is moved into
        // the session on the next line.
        QString text = QStringLiteral("Подключено к серверу «%1».\n%2")
                           .arg(QString::fromStdString(connection->address().shownName()),
                                roleText(*connection));
        session.openServer(std::move(connection));
        // Checked after openServer, because the read-only state comes from the server organisation
        // that was just opened.
        if (session.readOnly())
            text += QStringLiteral("\nОрганизацию записала более новая версия программы: "
                                   "её можно только читать.");
        text += QStringLiteral("\n\nИзменения других пользователей появляются в окнах сами. "
                               "Чтобы взять организацию с собой одним файлом, выберите «Файл» › "
                               "«Сохранить базу данных как».");
        desktop().message(parent, QMessageBox::Information, kConnectTitle, text);
    } catch (const StoreError& error) {
        tellFailure(parent, kConnectTitle, error);
    }
}

void uploadOpenDatabase(Session& session, QWidget* parent) {
    // Without an open database file, for example with the sample or a server organisation shown,
    // nothing is asked and no connection is made.
    if (!session.database()) {
        desktop().message(parent, QMessageBox::Information, kUploadTitle,
                          QStringLiteral("Откройте файл базы данных, который нужно выгрузить на "
                                         "сервер: «Файл» › «Открыть базу данных»."));
        return;
    }
    try {
        const std::unique_ptr<ServerConnection> connection = askAndConnect(kUploadTitle, parent);
        if (!connection)
            return;
        uploadToServer(*session.database(), *connection);
        // The message names only the file part of the session's path, followed by the server's
        // shown name.
        desktop().message(
            parent, QMessageBox::Information, kUploadTitle,
            QStringLiteral("Организация из файла «%1» выгружена на сервер «%2».\n"
                           "Сотрудники работают с ней под своими именами на сервере, "
                           "в ролях zhilmer_director, zhilmer_economist или zhilmer_engineer.")
                .arg(QFileInfo(session.fileName()).fileName(),
                     QString::fromStdString(connection->address().shownName())));
    } catch (const StoreError& error) {
        tellFailure(parent, kUploadTitle, error);
    }
}
