#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <QString>

namespace host {

// Kind of the shared database, as the query texts are chosen by it.
enum class DatabaseKind { SQLite, PostgreSQL };

// One connection to the shared database.
//
// The connection string is "sqlite:PATH" (a file, created when missing) or
// "postgresql://user:password@host:port/name" (user, password and port optional; a unix
// socket as "postgresql://user@/name?host=/socket/folder"). SQLite connections run in WAL
// mode with a busy timeout and foreign keys on, and carry the functions the query texts use
// (NVLSTR, LAST_DAY, ...), so that the client and the application server can share the
// file; on PostgreSQL the schema defines those functions.
//
// A Database is bound to the thread that opened it (a Qt SQL rule); open one per thread.
class Database
{
public:
    // Throws EDatabaseError when the string is malformed or the database cannot be opened.
    explicit Database(const QString& connectionString);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QSqlDatabase& sql() { return m_db; }
    DatabaseKind kind() const { return m_kind; }
    // "sqlite" or "postgresql": the dialect tag of query text variants.
    QString dialect() const;
    const QString& connectionString() const { return m_connectionString; }

    // The database's own words for a failure ("falha simulada"), without the driver's
    // decoration, alike on every kind of database.
    static QString messageOf(const QSqlError& error);

    // Runs one statement without results (DDL, PRAGMA); throws EDatabaseError on failure.
    void exec(const QString& statement);
    // Runs a statement with its values bound by position ("?"), read forward only; throws
    // EDatabaseError on failure.
    QSqlQuery run(const QString& statement, const QVariantList& values = {});
    // Runs a script of statements separated by ';' at line ends (comments "--" allowed); a
    // PostgreSQL body between "$$" marks and a trigger's BEGIN ... END are one statement.
    void execScript(const QString& script);

    // Transactions; rollback() is safe to call when none is open. begin() takes the
    // write lock at once; beginRead() only pins a consistent snapshot for reading.
    void begin();
    void beginRead();
    void commit();
    void rollback();

private:
    QString m_connectionString;
    QString m_connectionName;
    DatabaseKind m_kind = DatabaseKind::SQLite;
    QSqlDatabase m_db;
};

// Commits on commit(); rolls back when left without it (an exception passing through).
class Transaction
{
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.begin(); }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& m_db;
    bool m_done = false;
};

} // namespace host
