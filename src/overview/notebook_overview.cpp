#include "overview/notebook_overview.h"

#include <algorithm>

#include "controls/windows_color.h"
#include "core/code_page.h"
#include "overview/mindscape.h"
#include "pictures/picture_decoder.h"

namespace qb {
namespace {

constexpr int kColumnLeft = 50;
constexpr int kColumnTop = 5;
constexpr int kColumnGap = 10;
constexpr int kMaxCaptionFontSize = 499;

bool showsAsCell(int32_t kind) {
    return kind == nkNotebook || kind == nkRichText || kind == nkDoodle || kind == nkImage ||
           kind == nkDrawing;
}

CellFont captionFont(const TNoteRecord& note, const OverviewFillContext& context,
                     const QPalette& palette) {
    CellFont caption;
    caption.font = QFont(note.CaptionFontName.empty()
                             ? context.navigatorFont.family()
                             : QString::fromStdString(ansiToUtf8(note.CaptionFontName)));
    const bool ownSize = note.CaptionFontSize >= 1 && note.CaptionFontSize <= kMaxCaptionFontSize;
    const double size = ownSize ? note.CaptionFontSize : context.navigatorFont.pointSizeF();
    if (size > 0) caption.font.setPointSizeF(size);
    caption.font.setBold(note.CaptionBold);
    caption.font.setItalic(note.CaptionItalic);
    caption.font.setUnderline(note.CaptionUnderline);
    caption.font.setStrikeOut(note.CaptionStrikeOut);
    caption.color = windowsColor(note.CaptionFontColor, palette);
    return caption;
}

void applyCellLook(TmmObjectBase& cell, const TNoteRecord& note) {
    cell.CaptionColor = note.CellHeaderColor;
    cell.BodyColor = note.CellBodyColor;
    cell.BorderColor = note.CellBorderColor;
    cell.BorderWidth = note.CellBorderWidth;
    cell.ShowBorder = note.CellShowBorder;
    cell.ShowShadow = note.CellShowShadow;
    cell.ShadowColor = note.CellShadowColor;
    cell.ShadowOffsetX = note.CellShadowOffsetX;
    cell.ShadowOffsetY = note.CellShadowOffsetY;
    cell.ShadowBlur = note.CellShadowBlur;
    cell.ShadowOpacity = note.CellShadowOpacity;
}

void addCell(TMindscape& overview, const TNoteRecord& note, int n,
             const OverviewFillContext& context) {
    TmmObjectBase& cell = *overview.AddCell(-1, -1);
    cell.Id = note.NoteId;
    cell.Width = std::clamp(note.CellWidth, 0, kMaxCellSide);
    cell.Height = std::clamp(note.CellHeight, 0, kMaxCellSide);
    cell.Left = clampCellCoordinate(note.CellLeft);
    cell.Top = clampCellCoordinate(note.CellTop);
    if (cell.Left < 1 || cell.Top < 1) {
        cell.Top = clampCellCoordinate(int64_t{cell.Height + kColumnGap} * n + kColumnTop);
        cell.Left = kColumnLeft;
    }
    cell.CaptionFont = captionFont(note, context, overview.palette());
    cell.Caption = QString::fromStdU16String(note.Name);
    cell.Text = QString::fromStdU16String(note.Description);
    cell.ImageIndex = note.ImageIndex;
    if (note.Kind == nkDoodle || note.Kind == nkImage) cell.PicturePosition = ppTop;
    if (!note.ThumbnailStream.empty()) {
        auto thumbnail = DecodePicture(kPictureBmp, note.ThumbnailStream);
        if (thumbnail.ok() && thumbnail.value()) {
            cell.Picture = std::move(*thumbnail.value());
            cell.HasPicture = true;
        }
    }
    applyCellLook(cell, note);
}

}  // namespace

int fillOverview(TMindscape& overview, const NoteNode& notebook, const OverviewFillContext& context,
                 Diagnostics& problems) {
    const TNoteRecord& book = notebook.record;
    overview.ClearCells();
    overview.AutoArrange = book.OverviewAutoArrange == 1;
    overview.BackgroundColor = book.OverviewColor != 0 ? static_cast<uint32_t>(book.OverviewColor)
                                                       : context.windowColor.rgb() | 0xFF000000u;
    overview.BackgroundPictureMode = book.OverviewPictureMode;
    if (!book.ContentStream.empty()) {
        auto background = DecodePicture(kPicturePng, book.ContentStream);
        if (!background.ok())
            problems.push_back(
                {background.error().code(),
                 "The overview background cannot be shown: " + background.error().detail(),
                 background.error().offset(), book.NoteId});
        else if (background.value())
            overview.BackgroundPicture = std::move(*background.value());
        overview.ShowBackgroundPicture = background.ok();
        overview.BackgroundPictureMode = book.OverviewPictureMode;
    }
    int n = 0;
    for (const auto& child : notebook.children())
        if (showsAsCell(child->record.Kind)) addCell(overview, child->record, n++, context);
    if (overview.AutoArrange) overview.ArrangeCells();
    overview.UpdateView();
    return n;
}

void SelectNoteFromOverview(const TMindscape& overview,
                            const std::function<void(int32_t noteId)>& SelectNoteById) {
    if (const TmmObjectBase* cell = overview.FocusedCell()) SelectNoteById(cell->Id);
}

void connectSelectNoteFromOverview(TMindscape& overview,
                                   std::function<void(int32_t noteId)> SelectNoteById) {
    auto select = [&overview, SelectNoteById] { SelectNoteFromOverview(overview, SelectNoteById); };
    QObject::connect(&overview, &TMindscape::mouseUp, &overview, select);
    QObject::connect(&overview, &TMindscape::doubleClicked, &overview, select);
}

}  // namespace qb
