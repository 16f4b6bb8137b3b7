#include "engine/messages.h"

#include <QCoreApplication>

namespace ondix::messages {

// Translated at each use, so that they follow the translation installed then.
QString title()
{
    return QCoreApplication::translate("Messages", "Ondix1");
}

QString input()
{
    return QCoreApplication::translate("Messages", "Введите правильно данные");
}

QString computing()
{
    return QCoreApplication::translate("Messages", "Ошибка решения");
}

QString report()
{
    //: The trailing blank is part of the program's message.
    return QCoreApplication::translate("Messages", "Ошибка в отчете ");
}

QString saving()
{
    return QCoreApplication::translate("Messages", "Ошибка сохранения изображения");
}

QString continueQuestion()
{
    return QCoreApplication::translate("Messages", "ПРОДОЛЖИТЬ ЭКСПЕРИМЕНТ");
}

QString tablesFull()
{
    return QCoreApplication::translate("Messages",
                                       "Эксперимент завершен: таблицы периодов заполнены");
}

QString tooManyRuns()
{
    return QCoreApplication::translate(
        "Messages", "Нажатие пропущено: запущено слишком много экспериментов друг в друге");
}

QString frontNeverArrives(std::int32_t period)
{
    //: The exact experiment: the receiver runs away from the wavefront of
    //: period %1 faster than the signal spreads.
    return QCoreApplication::translate("Messages",
                                       "Сигнал периода № %1 никогда не достигает приемника")
        .arg(period);
}

} // namespace ondix::messages
