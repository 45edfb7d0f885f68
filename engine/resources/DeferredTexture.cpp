#include "engine/resources/DeferredTexture.h"

#include <png.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/resources/FileRead.h"
#include "engine/resources/TextureLoader.h"

namespace engine::render {

namespace {

// The PNG's size from its header, within the limits every asset picture has; false when it is not one.
bool ReadHeader(const std::string& bytes, int& width, int& height) {
    // A buffer shorter than the signature fails on its size, before memcmp could read past its
    // end.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        png_image_free(&image);
        return false;
    }
    const std::size_t w = image.width;
    const std::size_t h = image.height;
    png_image_free(&image);
    // The sides are bounded before they are multiplied. The 4 is the bytes of an RGBA pixel, so
    // 512 by 512 counts as 1048576 bytes.
    if (w == 0 || h == 0 || w > static_cast<std::size_t>(kMaxPictureSide) ||
        h > static_cast<std::size_t>(kMaxPictureSide) || w * h * 4 > kMaxPicturePixelBytes)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// RGBA pixels of a PNG whose header was checked; empty (with why) when its body is damaged. Safe on any
// thread: it touches nothing but its arguments.
std::vector<std::uint8_t> DecodeBody(const std::string& bytes, int width, int height, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> pixels;
    // The size is compared again because DecodeAgain passes freshly read bytes: a file replaced by
    // a picture of another size must not fill a texture of the old size.
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0 &&
        static_cast<int>(image.width) == width && static_cast<int>(image.height) == height) {
        image.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means tightly packed rows. Rows written before a failure are dropped,
        // since callers take an empty vector as the sign of failure.
        if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) pixels.clear();
    }
    if (pixels.empty()) error = image.message[0] != '\0' ? image.message : "it changed on disk";
    png_image_free(&image);
    return pixels;
}

// The vector starts zeroed, so green is left at 0 and each pixel becomes 255, 0, 255, 255.
std::vector<std::uint8_t> Magenta(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    return pixels;
}

// One picture's decoding, shared by its texture (main thread) and the background thread.
struct Job {
    // Moves forward only. Leaving Queued, under the mutex, is the claim that keeps two threads
    // from decoding the same job.
    enum class State { Queued, Decoding, Done };
    std::string path;
    std::string name;
    int width = 0;
    int height = 0;
    // Weak, so that a job waiting in the queue does not keep a dropped texture alive; once
    // expired, the thread skips the job.
    std::weak_ptr<Texture2D> texture;

    std::mutex mutex;
    std::condition_variable done;
    State state = State::Queued;
    // Handed to the background decoder (once at most).
    bool sentAhead = false;
    // The file's bytes until they are decoded, for a picture going ahead; one decoded on first use reads
    // its file then, so that a picture never shown holds nothing.
    std::string bytes;
    std::vector<std::uint8_t> pixels;
    std::string error;
};

void Run(Job& job) {
    std::string error;
    std::vector<std::uint8_t> pixels;
    if (!job.bytes.empty() || ReadWholeFile(job.path, kMaxPictureFileBytes, job.bytes, error))
        pixels = DecodeBody(job.bytes, job.width, job.height, error);
    std::lock_guard<std::mutex> lock(job.mutex);
    job.pixels = std::move(pixels);
    job.error = std::move(error);
    std::string().swap(job.bytes);
    job.state = Job::State::Done;
    job.done.notify_all();
}

class Decoder {
public:
    // Destroying a std::thread that is still joinable would terminate the program.
    ~Decoder() { Stop(); }

    void Start() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (thread_.joinable()) return;
        stop_ = false;
        thread_ = std::thread([this] { Loop(); });
    }

    // The flag is set under the lock so that the thread cannot miss the wake-up between its check
    // and its wait. The join happens outside the lock, because Loop needs mutex_ to get to its
    // end.
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!thread_.joinable()) return;
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
    }

    bool running() {
        std::lock_guard<std::mutex> lock(mutex_);
        return thread_.joinable();
    }

    void Queue(std::shared_ptr<Job> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // With no thread the job is not kept here; it stays Queued in its pixel source, which
            // decodes it on use.
            if (!thread_.joinable()) return;
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    std::vector<std::shared_ptr<Texture2D>> TakeFinished() {
        std::vector<std::weak_ptr<Texture2D>> finished;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished.swap(finished_);
        }
        std::vector<std::shared_ptr<Texture2D>> alive;
        for (auto& texture : finished)
            if (auto shared = texture.lock()) alive.push_back(std::move(shared));
        return alive;
    }

private:
    void Loop() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                // Tested before the queue is touched, so stopping does not wait for the pictures
                // still in it.
                if (stop_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            {
                std::lock_guard<std::mutex> lock(job->mutex);
                // The main thread took it first, or nobody wants it any more.
                if (job->state != Job::State::Queued || job->texture.expired()) continue;
                job->state = Job::State::Decoding;
            }
            Run(*job);
            std::lock_guard<std::mutex> lock(mutex_);
            // Reported even when decoding failed; Decode then answers magenta for it.
            finished_.push_back(job->texture);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::weak_ptr<Texture2D>> finished_;
    std::thread thread_;
    bool stop_ = false;
};

Decoder& TheDecoder() {
    static Decoder decoder;
    return decoder;
}

// The set has no lock and is not cleared: calls must come from one thread, and a name warns once
// per run.
void LogOnce(const std::string& name, const std::string& message) {
    static std::set<std::string> logged;
    if (logged.insert(name).second) Log::Warning(message);
}

class DeferredPixels final : public PixelSource {
public:
    explicit DeferredPixels(std::shared_ptr<Job> job) : job_(std::move(job)) {}

    std::vector<std::uint8_t> Decode(int width, int height) override {
        Job& job = *job_;
        std::unique_lock<std::mutex> lock(job.mutex);
        if (job.state == Job::State::Queued) {
            // Needed now, before the background got to it: decode it here.
            job.state = Job::State::Decoding;
            lock.unlock();
            Run(job);
            lock.lock();
        }
        job.done.wait(lock, [&] { return job.state == Job::State::Done; });
        std::vector<std::uint8_t> pixels = std::move(job.pixels);
        std::string error = std::move(job.error);
        job.pixels.clear();
        lock.unlock();
        if (pixels.empty() && error.empty()) pixels = DecodeAgain(error);
        if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
            LogOnce(job.name, "Render: texture '" + job.name + "' is a damaged PNG picture (" + error +
                                  "); showing magenta");
            return Magenta(width, height);
        }
        return pixels;
    }

    void DecodeAhead() override {
        {
            std::lock_guard<std::mutex> lock(job_->mutex);
            if (job_->state != Job::State::Queued || job_->sentAhead) return;
            job_->sentAhead = true;
        }
        TheDecoder().Queue(job_);
    }

private:
    // The texture let its copy go and is read again: the file once more, on this thread.
    std::vector<std::uint8_t> DecodeAgain(std::string& error) {
        std::string bytes;
        if (!ReadWholeFile(job_->path, kMaxPictureFileBytes, bytes, error)) return {};
        return DecodeBody(bytes, job_->width, job_->height, error);
    }

    std::shared_ptr<Job> job_;
};

}  // namespace

std::shared_ptr<Texture2D> LoadTextureDeferred(const std::string& path, std::string name, bool ahead,
                                               long maxAheadPixels) {
    if (name.empty()) name = path;
    std::string bytes;
    std::string error;
    int width = 0;
    int height = 0;
    // Anything but a readable picture goes the eager way, which says what is wrong with it.
    if (!ReadWholeFile(path, kMaxPictureFileBytes, bytes, error) || !ReadHeader(bytes, width, height))
        return LoadTextureFromFile(path, std::move(name));
    auto texture = std::make_shared<Texture2D>(width, height, name);
    auto job = std::make_shared<Job>();
    job->path = path;
    job->name = std::move(name);
    job->width = width;
    job->height = height;
    job->texture = texture;
    texture->SetPixelSource(std::make_shared<DeferredPixels>(job));
    texture->readable = false;
    // Only sprite-sized frames go ahead: a set of slide-sized ones (a how-to) would hold tens of MiB for
    // pictures that show only on a tap, where decoding them then is soon enough.
    if (ahead && static_cast<long>(width) * height <= maxAheadPixels) {
        job->bytes = std::move(bytes);
        texture->DecodeAhead();
    }
    return texture;
}

void BackgroundDecoding::Start() {
    TheDecoder().Start();
}

void BackgroundDecoding::Stop() {
    TheDecoder().Stop();
}

bool BackgroundDecoding::running() {
    return TheDecoder().running();
}

std::vector<std::shared_ptr<Texture2D>> BackgroundDecoding::TakeFinished() {
    return TheDecoder().TakeFinished();
}

}  // namespace engine::render
