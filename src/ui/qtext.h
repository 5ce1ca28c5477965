#pragma once
// Text between the UTF-8 strings of the engine and Qt's QString, and the
// string table's texts as QStrings.
#include <QString>
#include <string>
#include <string_view>

#include "core/strings.h"

namespace vantor {

inline QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string FromQ(const QString& text) {
    return text.toStdString();
}
inline QString Text(std::string_view group, std::string_view key) {
    return ToQ(LookupText(group, key));
}

}  // namespace vantor
