/*
 * Looks the description up in the "file" context and puts `path` in its %1. The system's strerror
 * words are appended only when the description is marked generic.
 */
#include "translations/file_failure.h"

#include <QCoreApplication>

#include <cstring>

namespace translations {

QString FileFailure(int error, capture::FileUse use, const QString& path) {
    const capture::FileErrorText words = capture::DescribeFileError(error, use);
    QString text = QCoreApplication::translate("file", words.text.data()).arg(path);
    if (words.generic)
        text += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return text;
}

} // namespace translations
