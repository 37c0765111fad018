#pragma once
// The default-material dialog: lists the material files (.MTL) of the start-up directory and
// records the one that the material editor loads at every start in Default_MTL_Filename.txt,
// under its name on disk.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "shell/settings/DefaultMaterialList.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace fento::gui {

class DefaultMaterialDialog : public QDialog {
    Q_OBJECT
public:
    DefaultMaterialDialog(State& state, platform::Diagnostics& diagnostics, QWidget* parent = nullptr);

    // Loads a material file into the material editor and refreshes the pick list; the material
    // editor sets it when it is there.
    void SetMaterialFileLoader(std::function<void(const std::string& path)> loader) {
        loader_ = std::move(loader);
    }

    void ListMaterialFiles();
    void ListView1Click();
    void BtnsetClick();
    void BtnopenClick();
    void WriteDefaultList();
    QTreeWidget* ListView1() const { return list_; }
    QString Label1Text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    State& state_;
    platform::Diagnostics& diagnostics_;
    QLabel* label1_;
    QPushButton *btnSet_, *btnOpen_;
    QTreeWidget* list_;
    std::vector<MaterialFileEntry> entries_;
    std::string selectedName_;
    std::filesystem::path selectedFolder_;
    std::function<void(const std::string&)> loader_;
};

}  // namespace fento::gui
