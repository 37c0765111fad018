#pragma once
// What the main window asks of the pre-processor's windows, which live in a layer above it.
// The pre-processor sets its own implementation when its windows are made; until then the
// defaults describe a pre-processor without a drawing and without a types window.

#include <string>

namespace fento::gui {

class PreprocessorLink {
public:
    virtual ~PreprocessorLink() = default;
    // The drawing holds no object, whether or not it has been updated into the model.
    virtual bool DrawingEmpty() const { return true; }
    // The largest type number of the drawing's boundary-condition boxes; 0 when there is none.
    virtual int HighestBCTypeUsed() const { return 0; }
    // A visible boundary-condition window commits its table before a start; false stops it.
    virtual bool CommitBCTable() { return true; }
    // "Show editor" sets the pre-processor's "Update text editor also during drag/resize".
    virtual void SetWriteTextDuringDrag(bool on) { (void)on; }
    // The pre-processor's "Update text editor upon changes".
    virtual bool UpdateOnChanges() const { return false; }
    virtual void SetUpdateOnChanges(bool on) { (void)on; }
    // Why the drawing has not been made into input data ("the drawing could not be updated,
    // as ..."); empty when nothing in the pre-processor stopped it.
    virtual std::string WhyNoInputData() const { return {}; }
};

}  // namespace fento::gui
