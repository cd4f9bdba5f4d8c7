#pragma once

#include "store/ServerConnection.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;
class QSpinBox;
class Session;

// Where a PostgreSQL server keeps an organisation: host, port, database and
// user, remembered from the last time, and the password, asked each time and
// never kept. Left empty, the password comes from the user's ~/.pgpass.
class ServerDialog : public QDialog {
    Q_OBJECT
public:
    ServerDialog(const QString& title, QWidget* parent = nullptr);

    ServerAddress address() const;
    // The typed password, or empty; read once to connect, then forgotten
    // with the dialog.
    std::string password() const;
    // Remembers the address (never the password) for the next time.
    void rememberAddress() const;

    QLineEdit* hostEdit() const { return host_; }
    QSpinBox* portEdit() const { return port_; }
    QLineEdit* databaseEdit() const { return database_; }
    QLineEdit* userEdit() const { return user_; }
    QLineEdit* passwordEdit() const { return password_; }

private:
    void updateOk();

    QLineEdit* host_;
    QSpinBox* port_;
    QLineEdit* database_;
    QLineEdit* user_;
    QLineEdit* password_;
    QDialogButtonBox* buttons_;
};

// "Файл" › "Подключиться к серверу...": connects, makes the organisation's
// schema on an empty database if the user agrees, opens the server's
// organisation in the session, and says who the user is there and what the
// role allows.
void connectToServer(Session& session, QWidget* parent);

// "Файл" › "Выгрузить на сервер...": puts the open database file onto an
// empty database of a server, all or nothing.
void uploadOpenDatabase(Session& session, QWidget* parent);
