/*
 * Keeps items in a map keyed by service and account, with one mutex guarding all state. A store
 * call can be made to wait on a condition variable, which gives up the mutex meanwhile, so other
 * threads can still look up, count waiting calls or release them. The preset error affects only
 * lookup and store; the other methods reach the items directly.
 */
#include "platform/fake/fake_secret_store.h"

namespace quillet {

Expected<std::optional<std::string>, SecretStoreError> FakeSecretStore::lookup(
    const std::string& service, const std::string& account)
{
    std::lock_guard lock(mutex_);
    ++lookups_;
    if (failure_)
        return unexpected(*failure_);
    // A missing item is not a failure: the result is a success holding an empty optional.
    auto found = items_.find({service, account});
    if (found == items_.end())
        return std::optional<std::string> {};
    return std::optional<std::string> {found->second.secret};
}

Expected<Done, SecretStoreError> FakeSecretStore::store(const std::string& service, const std::string& account,
    const std::string& label, const std::string& secret)
{
    std::unique_lock lock(mutex_);
    // With nothing held, the count rises and falls under one lock, so storesWaiting() can't see
    // it; only a blocked wait lets others read it.
    ++waiting_;
    // The condition is checked again on each wake, so a spurious wake, or a new hold set before
    // this thread gets the mutex, keeps the call waiting.
    released_.wait(lock, [this] { return !held_; });
    --waiting_;
    ++stores_;
    // Read after the wait, so an error set during a hold also fails the calls already waiting.
    // Failed calls count in stores_ but leave no secret in the list.
    if (failure_)
        return unexpected(*failure_);
    items_[{service, account}] = Item {secret, label};
    storedSecrets_.push_back(secret);
    return Done {};
}

void FakeSecretStore::put(const std::string& service, const std::string& account, const std::string& secret)
{
    std::lock_guard lock(mutex_);
    // Replaces the whole item, so a label stored earlier becomes empty.
    items_[{service, account}] = Item {secret, {}};
}

std::optional<std::string> FakeSecretStore::secret(const std::string& service, const std::string& account) const
{
    std::lock_guard lock(mutex_);
    auto found = items_.find({service, account});
    if (found == items_.end())
        return std::nullopt;
    return found->second.secret;
}

std::optional<std::string> FakeSecretStore::label(const std::string& service, const std::string& account) const
{
    std::lock_guard lock(mutex_);
    auto found = items_.find({service, account});
    if (found == items_.end())
        return std::nullopt;
    return found->second.label;
}

void FakeSecretStore::failWith(std::optional<SecretStoreError> error)
{
    std::lock_guard lock(mutex_);
    failure_ = std::move(error);
}

SecretStoreError FakeSecretStore::unavailableError()
{
    return {SecretStoreError::Kind::unavailable, "g-dbus-error-quark", 2,
        "The name org.freedesktop.secrets was not provided by any .service files"};
}

SecretStoreError FakeSecretStore::lockedError()
{
    return {SecretStoreError::Kind::locked, {}, 0, "item is locked"};
}

void FakeSecretStore::holdStores()
{
    std::lock_guard lock(mutex_);
    held_ = true;
}

void FakeSecretStore::releaseStores()
{
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    // Wakes all waiting calls, since several may be held at once. The mutex is already free here,
    // so a woken thread need not block on this one.
    released_.notify_all();
}

int FakeSecretStore::storesWaiting() const
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

int FakeSecretStore::lookups() const
{
    std::lock_guard lock(mutex_);
    return lookups_;
}

int FakeSecretStore::stores() const
{
    std::lock_guard lock(mutex_);
    return stores_;
}

std::vector<std::string> FakeSecretStore::storedSecrets() const
{
    std::lock_guard lock(mutex_);
    return storedSecrets_;
}

} // namespace quillet
