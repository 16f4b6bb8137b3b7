/*
 * Builds the sentences of the status line, looking up each translation at the moment of the call
 * and putting the period, path or caption in place of %1. The context is spelled out because these
 * are free functions without a tr() of their own; it must stay ondix::Form1 for the translations
 * to be found.
 */
#include "ui/main/form1status.h"

#include <QCoreApplication>

namespace ondix::status {

QString running(int k)
{
    // %1 writes the number without the locale's digit grouping, which would take %L1.
    return QCoreApplication::translate("ondix::Form1", "Эксперимент идет: период %1").arg(k);
}
QString stopped(int k)
{
    return QCoreApplication::translate("ondix::Form1", "Эксперимент остановлен: период %1").arg(k);
}
QString broken(int k)
{
    return QCoreApplication::translate("ondix::Form1", "Эксперимент прерван: период %1").arg(k);
}
QString saved(const QString& path)
{
    return QCoreApplication::translate("ondix::Form1", "Картинка сохранена: %1").arg(path);
}
QString badInput(const QString& caption)
{
    //: %1 is the caption of the box, as its label shows it.
    return QCoreApplication::translate("ondix::Form1", "Введите правильно данные в поле «%1»")
        .arg(caption);
}
QString cleared()
{
    return QCoreApplication::translate("ondix::Form1", "Рисунки очищены");
}
QString ready()
{
    return QCoreApplication::translate("ondix::Form1",
                                       "Задайте данные и нажмите «Начать эксперимент» (F5)");
}
QString appliesAtNextStart()
{
    return QCoreApplication::translate(
        "ondix::Form1",
        "Изменение вступит в силу при следующем запуске («Начать эксперимент», F5)");
}

} // namespace ondix::status
