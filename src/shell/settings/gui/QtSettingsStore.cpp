#include "shell/settings/gui/QtSettingsStore.h"

#include <QSettings>
#include <QString>

namespace fento::gui {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QSettings KeySettings(std::string_view key) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("FENTO"), Text(key));
}

QString ValueName(std::string_view section, std::string_view name) {
    return Text(section) + QLatin1Char('/') + Text(name);
}

}  // namespace

std::optional<std::string> QtSettingsStore::ReadValue(std::string_view key,
                                                      std::string_view section,
                                                      std::string_view name) {
    QSettings settings = KeySettings(key);
    const QString valueName = ValueName(section, name);
    if (!settings.contains(valueName)) return std::nullopt;
    return settings.value(valueName).toString().toStdString();
}

void QtSettingsStore::WriteValue(std::string_view key, std::string_view section,
                                 std::string_view name, std::string_view value) {
    QSettings settings = KeySettings(key);
    settings.setValue(ValueName(section, name), Text(value));
}

void QtSettingsStore::DeleteKey(std::string_view key) {
    QSettings settings = KeySettings(key);
    settings.clear();
}

}  // namespace fento::gui
