/*
 * Reads and writes keyring secrets by driving libsecret's asynchronous calls to completion on a
 * private GLib context, so lookup and store block their caller. Both take the mutex, create a Call
 * that installs the context and arms the deadline, and have ensureService reuse or build the
 * connection and proxy. Every asynchronous step is started with Call::onReady and collected with
 * wait() before the next begins, because a Call has room for one result. Errors are then sorted
 * into unavailable, which also drops the proxy, and failed, which keeps it.
 */
#include "platform/linux/libsecret_secret_store.h"

#include <libsecret/secret.h>

#include <mutex>

namespace quillet {

namespace {

// Errors that mean nobody answers for the keyring, as opposed to a refusal.
bool meansUnavailable(const GError* error)
{
    // Codes are numbered separately in each domain, so the domain has to be checked before the
    // code means anything. Errors from other domains, libsecret's own included, count as a real
    // failure.
    if (error->domain == G_DBUS_ERROR) {
        switch (error->code) {
        case G_DBUS_ERROR_SERVICE_UNKNOWN:
        case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
        case G_DBUS_ERROR_NO_REPLY:
        case G_DBUS_ERROR_TIMEOUT:
        case G_DBUS_ERROR_TIMED_OUT:
        case G_DBUS_ERROR_NO_SERVER:
        case G_DBUS_ERROR_DISCONNECTED:
        case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
        case G_DBUS_ERROR_SPAWN_FORK_FAILED:
        case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
        case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
        case G_DBUS_ERROR_SPAWN_FAILED:
        case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
        case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
        case G_DBUS_ERROR_SPAWN_NO_MEMORY:
            return true;
        default:
            return false;
        }
    }
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CLOSED:
        case G_IO_ERROR_CANCELLED:
        case G_IO_ERROR_TIMED_OUT:
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_NOT_FOUND:
        case G_IO_ERROR_CONNECTION_CLOSED:
            return true;
        default:
            return false;
        }
    }
    return false;
}

SecretStoreError fromGError(GError* error, SecretStoreError::Kind kind)
{
    // "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: ..." carries the
    // remote name twice; the domain and code already say it.
    g_dbus_error_strip_remote_error(error);
    return {kind, g_quark_to_string(error->domain), error->code, error->message ? error->message : ""};
}

// One call of the store: the store's context is the thread default while it
// runs, and a deadline on that context cancels whatever is still pending.
class Call {
public:
    // The limit covers the whole Call, not each step: with 5000 ms, a connection that takes 3000
    // ms leaves 2000 ms for opening the service and the request itself. The context must not be in
    // use by another thread, which the store's mutex ensures.
    Call(GMainContext* context, std::chrono::milliseconds limit)
        : context_(context), cancellable_(g_cancellable_new()), limit_(limit)
    {
        g_main_context_push_thread_default(context_);
        deadline_ = g_timeout_source_new(guint(limit.count()));
        g_source_set_callback(deadline_, &Call::onDeadline, this, nullptr);
        g_source_attach(deadline_, context_);
    }

    ~Call()
    {
        // The source holds a bare pointer to this Call and the context outlives it, so the
        // deadline must be destroyed here or it could fire on a dead object. The pop undoes the
        // constructor's push and has to happen on the same thread.
        g_source_destroy(deadline_);
        g_source_unref(deadline_);
        g_object_unref(cancellable_);
        g_main_context_pop_thread_default(context_);
    }

    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    GCancellable* cancellable() const { return cancellable_; }

    // For the callback of an asynchronous step; `wait` then hands back its result.
    static void onReady(GObject* source, GAsyncResult* result, gpointer self)
    {
        auto* call = static_cast<Call*>(self);
        // Both objects are referenced because the caller's references need not last beyond this
        // callback, while wait() reads them after it has returned.
        call->source_ = source ? G_OBJECT(g_object_ref(source)) : nullptr;
        call->result_ = G_ASYNC_RESULT(g_object_ref(result));
    }

    // Runs the context until the pending step is ready. Cancelled steps still
    // finish (with G_IO_ERROR_CANCELLED), so this ends soon after the deadline.
    struct Ready {
        GObject* source;
        GAsyncResult* result;
    };
    Ready wait()
    {
        // Blocks in the context, which dispatches both the step's callback and the deadline.
        // Waiting without a step started with onReady would never end.
        while (!result_)
            g_main_context_iteration(context_, TRUE);
        Ready ready {source_, result_};
        // Cleared so that the next wait() does not return this result again. The references pass
        // to the caller, who gives them back through release().
        source_ = nullptr;
        result_ = nullptr;
        return ready;
    }

    static void release(Ready& ready)
    {
        if (ready.source)
            g_object_unref(ready.source);
        g_object_unref(ready.result);
    }

    // The error of a failed step; running out of time reads as no answer.
    SecretStoreError error(GError* error, bool connecting) const
    {
        // Checked first because the deadline shows up in the step as a mere cancellation; the
        // caller gets "no answer within 5000 ms" instead when the limit is 5 s.
        if (timedOut_) {
            return {SecretStoreError::Kind::unavailable, g_quark_to_string(G_IO_ERROR), G_IO_ERROR_TIMED_OUT,
                "no answer within " + std::to_string(limit_.count()) + " ms"};
        }
        if (!error)
            return {SecretStoreError::Kind::failed, {}, 0, "failed without a reason"};
        // While connecting, any reported error means the keyring cannot be reached, whatever its
        // code.
        auto kind = connecting || meansUnavailable(error) ? SecretStoreError::Kind::unavailable
                                                          : SecretStoreError::Kind::failed;
        return fromGError(error, kind);
    }

private:
    static gboolean onDeadline(gpointer self)
    {
        auto* call = static_cast<Call*>(self);
        call->timedOut_ = true;
        g_cancellable_cancel(call->cancellable_);
        return G_SOURCE_REMOVE;
    }

    GMainContext* context_;
    GCancellable* cancellable_;
    std::chrono::milliseconds limit_;
    GSource* deadline_ = nullptr;
    bool timedOut_ = false;
    GObject* source_ = nullptr;
    GAsyncResult* result_ = nullptr;
};

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder()
    {
        if (error)
            g_error_free(error);
    }
};

} // namespace

struct LibsecretSecretStore::Impl {
    // Held for the whole of each lookup, store and the destructor. It guards the proxy, the
    // connection and the context, which one thread at a time may run.
    std::mutex mutex;
    std::string schemaName;
    SecretSchema schema {};
    std::chrono::milliseconds limit;
    GMainContext* context = nullptr;
    GDBusConnection* connection = nullptr;
    SecretService* service = nullptr;

    void drop()
    {
        // Pointers are nulled after release, so dropping twice, or dropping a half-made pair, does
        // no harm.
        if (service)
            g_object_unref(service);
        service = nullptr;
        // Shared with anyone else in the process: released, never closed.
        if (connection)
            g_object_unref(connection);
        connection = nullptr;
    }

    // Connects to the session bus of the moment and makes the service proxy.
    std::optional<SecretStoreError> ensureService(Call& call)
    {
        // A proxy is reused only while its connection is open; after a closed bus, both are
        // replaced together.
        if (service && connection && !g_dbus_connection_is_closed(connection))
            return std::nullopt;
        drop();

        // libsecret only talks to the shared session bus connection. Made
        // here first so that a bus going away closes it instead of ending the
        // process; dropped with the service, so the next call connects anew.
        ErrorHolder failure;
        g_bus_get(G_BUS_TYPE_SESSION, call.cancellable(), &Call::onReady, &call);
        auto ready = call.wait();
        connection = g_bus_get_finish(ready.result, &failure.error);
        Call::release(ready);
        if (!connection)
            return call.error(failure.error, true);
        g_dbus_connection_set_exit_on_close(connection, FALSE);
        if (g_dbus_connection_is_closed(connection)) {
            drop();
            return SecretStoreError {SecretStoreError::Kind::unavailable, g_quark_to_string(G_IO_ERROR),
                G_IO_ERROR_CLOSED, "the session bus connection is closed"};
        }

        secret_service_open(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE, call.cancellable(), &Call::onReady,
            &call);
        ready = call.wait();
        // The same holder can serve both steps: GLib wants the error pointer null on entry, and a
        // failed first step has already returned.
        SecretService* made = secret_service_open_finish(ready.result, &failure.error);
        Call::release(ready);
        if (!made) {
            // A failed open also gives up the new connection, so a connection is never kept
            // without its service.
            auto error = call.error(failure.error, true);
            drop();
            return error;
        }
        service = made;
        return std::nullopt;
    }

    GHashTable* attributes(const std::string& service, const std::string& account) const
    {
        // The names must match those declared in the schema, and the null ends the argument list.
        // The caller owns the returned table.
        return secret_attributes_build(&schema, "service", service.c_str(), "account", account.c_str(), nullptr);
    }
};

LibsecretSecretStore::LibsecretSecretStore(std::string schemaName, std::chrono::milliseconds timeLimit)
    : impl_(std::make_unique<Impl>())
{
    impl_->schemaName = std::move(schemaName);
    // The schema borrows this pointer, so schemaName must be set first and left unchanged
    // afterwards. Attribute slots after the second stay zeroed, which ends the list.
    impl_->schema.name = impl_->schemaName.c_str();
    impl_->schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    impl_->schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    impl_->schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    impl_->limit = timeLimit;
    impl_->context = g_main_context_new();
}

LibsecretSecretStore::~LibsecretSecretStore()
{
    std::lock_guard lock(impl_->mutex);
    g_main_context_push_thread_default(impl_->context);
    impl_->drop();
    // Let the closed connection's last callbacks run on our context.
    while (g_main_context_iteration(impl_->context, FALSE)) {
    }
    g_main_context_pop_thread_default(impl_->context);
    g_main_context_unref(impl_->context);
}

Expected<std::optional<std::string>, SecretStoreError> LibsecretSecretStore::lookup(
    const std::string& service, const std::string& account)
{
    std::lock_guard lock(impl_->mutex);
    // Declared after the lock, so it is destroyed first and the context is popped while the mutex
    // is still held.
    Call call(impl_->context, impl_->limit);
    if (auto error = impl_->ensureService(call))
        return unexpected(*error);

    // Load secrets but never unlock: a locked keyring would raise a prompt.
    GHashTable* attributes = impl_->attributes(service, account);
    // Without the flag for all matches, the search returns at most one item.
    secret_service_search(impl_->service, &impl_->schema, attributes, SECRET_SEARCH_LOAD_SECRETS,
        call.cancellable(), &Call::onReady, &call);
    g_hash_table_unref(attributes);
    auto ready = call.wait();
    ErrorHolder failure;
    GList* items = secret_service_search_finish(impl_->service, ready.result, &failure.error);
    Call::release(ready);
    // A null list means either no match or a failure, so the error decides between them, not the
    // list.
    if (failure.error) {
        auto error = call.error(failure.error, false);
        if (error.kind == SecretStoreError::Kind::unavailable)
            impl_->drop();
        return unexpected(error);
    }
    // No match is a success holding an empty optional, distinct from an error and from a stored
    // empty secret.
    if (!items)
        return std::optional<std::string> {};

    auto* item = SECRET_ITEM(items->data);
    Expected<std::optional<std::string>, SecretStoreError> found = std::optional<std::string> {};
    // A locked item has no secret loaded, so it is reported as locked before the value is asked
    // for.
    if (secret_item_get_locked(item)) {
        found = unexpected(SecretStoreError {SecretStoreError::Kind::locked, {}, 0, "item is locked"});
    } else if (SecretValue* value = secret_item_get_secret(item)) {
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        // Copied by length, so a secret with zero bytes inside comes back whole. The copy also
        // outlives the value and the item released below.
        found = std::optional<std::string> {std::string(bytes ? bytes : "", bytes ? length : 0)};
        secret_value_unref(value);
    } else {
        found = std::optional<std::string> {std::string()};
    }
    g_list_free_full(items, g_object_unref);
    return found;
}

Expected<Done, SecretStoreError> LibsecretSecretStore::store(const std::string& service,
    const std::string& account, const std::string& label, const std::string& secret)
{
    std::lock_guard lock(impl_->mutex);
    Call call(impl_->context, impl_->limit);
    if (auto error = impl_->ensureService(call))
        return unexpected(*error);

    // Storing into a locked keyring would raise an unlock prompt: refuse instead.
    ErrorHolder failure;
    secret_collection_for_alias(impl_->service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
        call.cancellable(), &Call::onReady, &call);
    auto found = call.wait();
    SecretCollection* collection = secret_collection_for_alias_finish(found.result, &failure.error);
    Call::release(found);
    if (failure.error) {
        auto error = call.error(failure.error, false);
        if (error.kind == SecretStoreError::Kind::unavailable)
            impl_->drop();
        return unexpected(error);
    }
    // A null collection without an error means there is no default keyring, hence nothing to find
    // locked, and the store request goes ahead.
    if (collection) {
        const bool locked = secret_collection_get_locked(collection);
        g_object_unref(collection);
        if (locked)
            return unexpected(SecretStoreError {SecretStoreError::Kind::locked, {}, 0, "keyring is locked"});
    }

    GHashTable* attributes = impl_->attributes(service, account);
    // The explicit size keeps zero bytes inside the secret; a negative length would make libsecret
    // stop at the first one.
    SecretValue* value = secret_value_new(secret.data(), gssize(secret.size()), "text/plain");
    // An item in the default collection with the same service and account is updated rather than
    // duplicated.
    secret_service_store(impl_->service, &impl_->schema, attributes, SECRET_COLLECTION_DEFAULT, label.c_str(),
        value, call.cancellable(), &Call::onReady, &call);
    secret_value_unref(value);
    g_hash_table_unref(attributes);
    auto ready = call.wait();
    bool stored = secret_service_store_finish(impl_->service, ready.result, &failure.error);
    Call::release(ready);
    if (!stored) {
        auto error = call.error(failure.error, false);
        if (error.kind == SecretStoreError::Kind::unavailable)
            impl_->drop();
        return unexpected(error);
    }
    return Done {};
}

} // namespace quillet
