// COwnerToken: how a thread that does not own an object reaches it only while
// it exists. The owner makes the token with itself as target and hands copies
// to the threads that post to it; when the owner goes it revokes the token
// (its destructor does so first). A use runs under the token's lock, so the
// revoke waits for a use in progress, and every use after it is dropped: a
// post to an owner that is gone never touches freed memory.
//
// A use must be short and must not wait for the owner's thread (the revoke
// may be waiting on that thread for the use to end).
#pragma once
#include <memory>
#include <mutex>

template <class Target>
class COwnerToken {
public:
    COwnerToken() = default;
    explicit COwnerToken(Target* target) : m_state(std::make_shared<State>(target)) {}

    // Runs use(target) while the target exists; false (use not run) once revoked.
    template <class Body>
    bool Use(Body&& use) const
    {
        if (!m_state)
            return false;
        std::lock_guard<std::mutex> hold(m_state->lock);
        if (!m_state->target)
            return false;
        use(*m_state->target);
        return true;
    }

    // After it returns no use runs, on any copy of the token.
    void Revoke() const
    {
        if (!m_state)
            return;
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->target = nullptr;
    }

    bool Alive() const
    {
        if (!m_state)
            return false;
        std::lock_guard<std::mutex> hold(m_state->lock);
        return m_state->target != nullptr;
    }

private:
    struct State {
        explicit State(Target* t) : target(t) {}
        std::mutex lock;
        Target* target;
    };
    std::shared_ptr<State> m_state;
};
