/*
 * Turns the outcome of a write into a text, and into the yes or no by which a caller decides
 * whether to go on. A caller of writeSucceeded need not report the failure again, since the text
 * has already been shown through Dialogs::current().
 */
#include "common/WriteFailureMessages.h"

#include "common/Dialogs.h"

#include <QCoreApplication>

QString writeFailureMessage(WriteFailure failure)
{
    switch (failure) {
    case WriteFailure::None:
        return {};
    case WriteFailure::NoTransaction:
        // The leading space belongs to the source text by which a translation is found; changing
        // it here alone would lose that translation.
        return QCoreApplication::translate("WriteFailure", " Не могу создать транзакцию");
    // Two different failures share one text, so the message alone does not tell them apart.
    case WriteFailure::NoStatus:
    case WriteFailure::SaveFailed:
        return QCoreApplication::translate("WriteFailure", "Ошибка записи данных в БД!");
    case WriteFailure::DeleteFailed:
        return QCoreApplication::translate("WriteFailure", "Ошибка удаления данных из БД!");
    case WriteFailure::ChangedElsewhere:
        return QCoreApplication::translate(
            "WriteFailure",
            "Запрос изменён или удалён в другой копии программы; изменения не записаны.");
    case WriteFailure::ServerUnreachable:
        return QCoreApplication::translate(
            "WriteFailure", "Нет связи с сервером базы данных; изменения не записаны. Программа "
                            "подключится снова, когда сервер ответит.");
    case WriteFailure::LockedElsewhere:
        return QCoreApplication::translate(
            "WriteFailure", "Запрос сейчас изменяет другой стол; попробуйте через минуту");
    case WriteFailure::NoWriteRight:
        return QCoreApplication::translate(
            "WriteFailure", "Сервер отказал в записи: нет прав на изменение журнала заявок. "
                            "Обратитесь к администратору.");
    }
    return {};
}

bool writeSucceeded(WriteFailure failure)
{
    // Success returns before any box is opened; its text is empty and would show a blank message.
    if (failure == WriteFailure::None)
        return true;
    Dialogs::current().message(writeFailureMessage(failure));
    return false;
}
