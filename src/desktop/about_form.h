#pragma once

#include <QDialog>

#include "platform/memory_status.h"

class QLabel;
class QPushButton;

namespace qb {

// The maker's web site, which the About box and the splash windows open.
inline constexpr char kMakerWebAddress[] = "https://www.example.org/karu";

// The About box: the program, the maker, and the system's memory figures. Opened
// modally for one showing.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(const MemoryStatus& memory = readMemoryStatus(), QWidget* parent = nullptr);

    QLabel* totalMemoryLine() const { return totalMemory_; }
    QLabel* availableMemoryLine() const { return availableMemory_; }
    QPushButton* websiteButton() const { return website_; }
    QPushButton* emailButton() const { return email_; }
    QPushButton* closeButton() const { return close_; }

private:
    QLabel* totalMemory_ = nullptr;
    QLabel* availableMemory_ = nullptr;
    QPushButton* website_ = nullptr;
    QPushButton* email_ = nullptr;
    QPushButton* close_ = nullptr;
};

// "Total RAM (Physical Mem):" and "Available RAM (Physical Mem):" lines of the box.
QString totalMemoryText(const MemoryStatus& memory);
QString availableMemoryText(const MemoryStatus& memory);

}  // namespace qb
