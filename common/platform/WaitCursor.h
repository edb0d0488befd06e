#pragma once
// Shows the wait cursor for the life of the object; Restore puts the previous cursor back early,
// once.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Restore();

private:
    bool active_;
};
