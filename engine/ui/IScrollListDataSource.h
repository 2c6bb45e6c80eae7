#pragma once

namespace Tavoro {

class GameObject;
class ScrollList;

// What a scroll list asks of the screen that feeds it (a chapter map, a level map). The list
// asks for the count and for every cell's size, in order, whenever it reloads (never while it
// scrolls); it asks for a cell's view each time that cell comes into view, so a source must fill
// the whole view every time (views are recycled and still show whatever they showed last).
class IScrollListDataSource {
 public:
  virtual ~IScrollListDataSource() = default;
  // How many cells the list has (0 or less: none).
  virtual int GetNumberOfCells(ScrollList& scroller) = 0;
  // A cell's length along the scroll axis in the list's units (height for a vertical list).
  virtual float GetCellViewSize(ScrollList& scroller, int dataIndex) = 0;
  // The filled view of a cell coming into view: take one from scroller.GetCellView(template),
  // fill it for `dataIndex` and return it. `cellIndex` is the cell's place in the list, which
  // differs from dataIndex only in a looping list. None leaves a gap.
  virtual GameObject* GetCellView(ScrollList& scroller, int dataIndex, int cellIndex) = 0;
  // A view is leaving the screen (before it goes back to the pool).
  virtual void CellViewWillHide(ScrollList& scroller, GameObject* view, int dataIndex) {}
};

}  // namespace Tavoro
