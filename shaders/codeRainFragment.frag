#version 330 core
// Code rain's main pass: the veil, then the blurred far and middle pictures,
// faded by the frame's intensity. It is blended under the near streaks
// already in the drawable, which the blend fades by the same intensity.

layout(std140) uniform Buffer0 { vec4 rows[10]; } rain;

uniform sampler2D texture1; // the blurred middle picture over the blurred far one

in vec2 effectPosition;
out vec4 colour;

void main()
{
    float veil = rain.rows[2].w;
    vec4 sum = vec4(rain.rows[8].rgb * veil, veil);
    vec4 pictures = texture(texture1, effectPosition);
    sum = pictures + (1.0 - pictures.a) * sum;
    colour = sum * rain.rows[0].w;
}
