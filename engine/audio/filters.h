#pragma once

// Filters for sounds made in code: a one-pole low-pass (smoothing, gentle muffling) and a
// biquad (the usual second-order low-pass, high-pass and band-pass shapes). Each keeps its
// own state and filters one sample at a time.

namespace engine {

class OnePoleLowPass {
public:
    OnePoleLowPass() = default;
    OnePoleLowPass(float cutoff_hz, float sample_rate);

    float process(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

class Biquad {
public:
    // q of 0.7071 gives the flattest pass band; a band-pass's peak gain is 1.
    static Biquad low_pass(float cutoff_hz, float q, float sample_rate);
    static Biquad high_pass(float cutoff_hz, float q, float sample_rate);
    static Biquad band_pass(float centre_hz, float q, float sample_rate);

    float process(float x) {
        // Transposed direct form II: two state values, good numerically in float.
        const float y = b0_ * x + s1_;
        s1_ = b1_ * x - a1_ * y + s2_;
        s2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    float b0_, b1_, b2_, a1_, a2_;
    float s1_ = 0.0f, s2_ = 0.0f;
};

}  // namespace engine
