/*
 * Turns a notebook's child notes into overview cells and passes clicks on them back as note ids.
 * Filling first clears the overview and sets its background, then adds a cell for each child that
 * can be shown, and arranges them only if the book asks for it. Each cell carries its note's id,
 * which is how a later mouse event finds the note to select.
 */
#include "overview/notebook_overview.h"

#include <algorithm>

#include "controls/windows_color.h"
#include "core/code_page.h"
#include "notes/note_form.h"
#include "overview/mindscape.h"
#include "pictures/picture_decoder.h"

namespace qb {
namespace {

constexpr int kColumnLeft = 50;
constexpr int kColumnTop = 5;
constexpr int kColumnGap = 10;
constexpr int kMaxCaptionFontSize = 499;

bool showsAsCell(int32_t kind) {
    return notes::noteFormOf(kind) != notes::NoteForm::Nothing;
}

// Each missing part falls back to the navigator font on its own, so a note may keep its own font
// name and still take the navigator's size. Style flags and colour come from the note in either
// case.
CellFont captionFont(const TNoteRecord& note, const OverviewFillContext& context) {
    CellFont caption;
    caption.font = QFont(note.rare().CaptionFontName.empty()
                             ? context.navigatorFont.family()
                             : QString::fromStdString(ansiToUtf8(note.rare().CaptionFontName)));
    const bool ownSize =
        note.rare().CaptionFontSize >= 1 && note.rare().CaptionFontSize <= kMaxCaptionFontSize;
    const double size = ownSize ? note.rare().CaptionFontSize : context.navigatorFont.pointSizeF();
    // pointSizeF() answers -1 for a font sized in pixels, and Qt accepts only sizes above zero. In
    // that case the new font keeps its default size.
    if (size > 0) caption.font.setPointSizeF(size);
    caption.font.setBold(note.rare().CaptionBold);
    caption.font.setItalic(note.rare().CaptionItalic);
    caption.font.setUnderline(note.rare().CaptionUnderline);
    caption.font.setStrikeOut(note.rare().CaptionStrikeOut);
    caption.color = windowsColor(note.rare().CaptionFontColor);
    return caption;
}

void applyCellLook(TmmObjectBase& cell, const TNoteRecord& note) {
    cell.CaptionColor = note.rare().CellHeaderColor;
    cell.BodyColor = note.rare().CellBodyColor;
    cell.BorderColor = note.rare().CellBorderColor;
    cell.BorderWidth = note.rare().CellBorderWidth;
    cell.ShowBorder = note.rare().CellShowBorder;
    cell.ShowShadow = note.rare().CellShowShadow;
    cell.ShadowColor = note.rare().CellShadowColor;
    cell.ShadowOffsetX = note.rare().CellShadowOffsetX;
    cell.ShadowOffsetY = note.rare().CellShadowOffsetY;
    cell.ShadowBlur = note.rare().CellShadowBlur;
    cell.ShadowOpacity = note.rare().CellShadowOpacity;
}

// `n` is the number of cells added before this one. It matters only for a note without a usable
// stored position.
void addCell(TMindscape& overview, const TNoteRecord& note, int n,
             const OverviewFillContext& context) {
    TmmObjectBase& cell = *overview.AddCell(-1, -1);
    cell.Id = note.NoteId;
    // Stored sizes are bounded before they enter any sum. A negative width becomes 0.
    cell.Width = std::clamp(note.rare().CellWidth, 0, kMaxCellSide);
    cell.Height = std::clamp(note.rare().CellHeight, 0, kMaxCellSide);
    cell.Left = clampCellCoordinate(note.rare().CellLeft);
    cell.Top = clampCellCoordinate(note.rare().CellTop);
    // A coordinate below 1 in either direction discards both, and the cell goes into a single
    // column. The third cell (n = 2) with height 75 gets Top = (75 + 10) * 2 + 5 = 175 and Left =
    // 50.
    if (cell.Left < 1 || cell.Top < 1) {
        cell.Top = clampCellCoordinate(int64_t{cell.Height + kColumnGap} * n + kColumnTop);
        cell.Left = kColumnLeft;
    }
    cell.CaptionFont = captionFont(note, context);
    cell.Caption = QString::fromStdU16String(note.Name);
    cell.Text = QString::fromStdU16String(note.rare().Description);
    cell.ImageIndex = note.ImageIndex;
    if (notes::noteFormOf(note.Kind) == notes::NoteForm::Picture) cell.PicturePosition = ppTop;
    if (!note.rare().ThumbnailStream.empty()) {
        auto thumbnail = DecodePicture(kPictureBmp, note.rare().ThumbnailStream);
        // Both checks are needed: decoding can fail, or succeed without yielding an image. Either
        // way the cell is shown without a picture.
        if (thumbnail.ok() && thumbnail.value()) {
            cell.Picture = std::move(*thumbnail.value());
            cell.HasPicture = true;
        }
    }
    applyCellLook(cell, note);
}

}  // namespace

int fillOverview(TMindscape& overview, const notes::NotebookNote& notebook,
                 const OverviewFillContext& context) {
    const TNoteRecord& book = notebook.notebook->record;
    overview.ClearCells();
    overview.AutoArrange = book.rare().OverviewAutoArrange == 1;
    // A stored colour of 0 means the notebook has none. The window colour used instead is made
    // fully opaque.
    overview.BackgroundColor = book.rare().OverviewColor != 0
                                   ? static_cast<uint32_t>(book.rare().OverviewColor)
                                   : context.windowColor.rgb() | 0xFF000000u;
    const auto mode = backgroundPictureModeOf(book.rare().OverviewPictureMode);
    overview.BackgroundPictureMode = mode.value_or(TBackgroundPictureMode::bpmTiledScrolling);
    if (notebook.background) {
        overview.BackgroundPicture = *notebook.background;
        // A mode the overview does not know draws no picture.
        overview.ShowBackgroundPicture = mode.has_value();
    }
    int n = 0;
    for (const auto& child : notebook.notebook->children())
        if (showsAsCell(child->record.Kind)) addCell(overview, child->record, n++, context);
    // This runs after the last cell is added, and replaces both stored and fallback positions.
    if (overview.AutoArrange) overview.ArrangeCells();
    overview.UpdateView();
    return n;
}

OverviewFillContext bookOverviewContext(const Book& book, const TMindscape& overview) {
    return {QFont(QString::fromStdString(ansiToUtf8(book.navigatorFont.Name)),
                  std::max(1, book.navigatorFont.Size)),
            overview.palette().color(QPalette::Base)};
}

void SelectNoteFromOverview(const TMindscape& overview,
                            const std::function<void(int32_t noteId)>& SelectNoteById) {
    if (const TmmObjectBase* cell = overview.FocusedCell()) SelectNoteById(cell->Id);
}

void connectSelectNoteFromOverview(TMindscape& overview,
                                   std::function<void(int32_t noteId)> SelectNoteById) {
    // Capturing the overview by reference works because it is both sender and context of the
    // connections, which end when it is destroyed. Whatever `SelectNoteById` refers to must stay
    // valid that long.
    auto select = [&overview, SelectNoteById] { SelectNoteFromOverview(overview, SelectNoteById); };
    QObject::connect(&overview, &TMindscape::mouseUp, &overview, select);
    QObject::connect(&overview, &TMindscape::doubleClicked, &overview, select);
}

}  // namespace qb
