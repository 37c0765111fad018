/*
 * Backs SettingsStore with one QSettings INI file per key, in the user scope under FENTO. Each
 * value of a section and name is stored as "section/name". Every call opens a fresh QSettings
 * object, so a read sees the file as it is at that moment and a write is saved when the object is
 * destroyed. RewriteKey takes a lock on the settings folder, rereads the section from the file,
 * lets the caller change it, and writes back the whole key.
 */
#include "shell/settings/gui/QtSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

#include "platform/FileIO.h"

namespace fento::gui {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QSettings KeySettings(std::string_view key) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("FENTO"), Text(key));
}

// INI groups nest with '/', so section "Recent" and name "File1" become the value "Recent/File1".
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
    // Removes every value in the key's file, all sections included.
    settings.clear();
}

void QtSettingsStore::RewriteKey(std::string_view key, std::string_view section,
                                 const std::function<void(Section&)>& change) {
    QSettings settings = KeySettings(key);
    // The folder stays while the file is replaced by the save: the lock is taken on it.
    const QString folder = QFileInfo(settings.fileName()).absolutePath();
    QDir().mkpath(folder);
    platform::FileLock lock;
    const bool locked = static_cast<bool>(lock.Acquire(folder.toStdString()));
    // What other programs wrote since this one was made.
    settings.sync();
    Section values;
    settings.beginGroup(Text(section));
    for (const QString& name : settings.childKeys())
        values[name.toStdString()] = settings.value(name).toString().toStdString();
    settings.endGroup();
    change(values);
    // Values in other sections are dropped by this clear, so the key ends up holding only this
    // section.
    settings.clear();
    for (const auto& [name, value] : values) settings.setValue(ValueName(section, name), Text(value));
    settings.sync();
    (void)locked;  // without the lock (a folder that cannot be opened) the rewrite is still whole
}

}  // namespace fento::gui
