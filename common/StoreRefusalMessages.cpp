/*
 * Maps each reason for a refusal to one translated text, looked up when the function is called.
 * The switch has no default, so a compiler that warns about unhandled enumerators can point out a
 * new reason that has no text yet.
 */
#include "common/StoreRefusalMessages.h"

#include <QCoreApplication>

QString storeRefusalMessage(StoreRefusal refusal)
{
    switch (refusal) {
    // The only text that promises another read without the user's doing; the others name something
    // the user or the administrator has to put right.
    case StoreRefusal::LockedElsewhere:
        return QCoreApplication::translate(
            "StoreRefusal", "Журнал заявок сейчас занят другим подключением к серверу. Список "
                            "будет прочитан снова через несколько секунд.");
    case StoreRefusal::NoRights:
        return QCoreApplication::translate(
            "StoreRefusal", "Сервер отказал в доступе к журналу заявок: нет прав на чтение. "
                            "Обратитесь к администратору.");
    // A missing table and a missing column share this text.
    case StoreRefusal::TableMissing:
        return QCoreApplication::translate(
            "StoreRefusal", "На сервере нет журнала заявок или в нём не хватает столбцов. "
                            "Обратитесь к администратору.");
    case StoreRefusal::LoginRefused:
        return QCoreApplication::translate(
            "StoreRefusal", "Сервер не принял имя пользователя или пароль. Проверьте адрес "
                            "сервера и пароль (~/.pgpass) и запустите программу снова.");
    case StoreRefusal::DatabaseMissing:
        return QCoreApplication::translate(
            "StoreRefusal", "На сервере нет указанной базы данных. Проверьте адрес сервера в "
                            "параметре --database.");
    case StoreRefusal::CertificateRefused:
        return QCoreApplication::translate(
            "StoreRefusal", "Защищённое подключение к серверу не установлено: сертификат не "
                            "принят. Обратитесь к администратору.");
    }
    // Reached only by a value that matches no case; the caller then gets an empty text.
    return {};
}
